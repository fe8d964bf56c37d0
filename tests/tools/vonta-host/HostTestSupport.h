#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Running the built vonta-host as a separate process, and reading what it wrote.
namespace HostTest
{
    struct Run
    {
        bool exited = false;  // false: killed by a signal (a crash)
        int exitCode = -1;
        int signal = 0;
        std::string out, err;
    };

    // Runs vonta-host with these arguments in the given working folder.
    Run runHost (const std::vector<std::string>& arguments, const juce::File& workingFolder);

    // The test plug-in's bundle: HostFixture.vst3.
    juce::File fixtureBundle();

    // The folder a bundle keeps this machine's shared object in: Contents/<arch>-linux.
    juce::String machineFolderName();

    struct Wav
    {
        bool valid = false;
        double sampleRate = 0.0;
        unsigned int bitsPerSample = 0;
        bool floatingPoint = false;
        int numChannels = 0;
        std::vector<float> left, right;
    };

    Wav readWav (const juce::File& file);

    // A fresh folder of its own for each test, removed afterwards.
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();
        const juce::File& get() const noexcept { return folder; }
        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
        juce::File write (const juce::String& name, const juce::String& text) const;
        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const;

    private:
        juce::File folder;
    };

    // A component state as the test plug-in writes it: "VHFX", Level, Tone, note-ons.
    juce::MemoryBlock fixtureState (float level, float tone, int notesReceived);
}
