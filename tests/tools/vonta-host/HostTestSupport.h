#pragma once

#include <juce_graphics/juce_graphics.h>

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

    // Runs vonta-host with these arguments in the given working folder. Each
    // entry of environment is NAME=VALUE to set a variable or NAME to remove it.
    // A run that has not ended after two minutes is killed (and so not exited).
    Run runHost (const std::vector<std::string>& arguments, const juce::File& workingFolder,
                 const std::vector<std::string>& environment = {});

    // The same for any program, in a working folder named by its bytes.
    Run runProgram (const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& workingFolder, const std::vector<std::string>& environment = {});

    // An X server of the test's own (Xvfb, 1600 x 1000 at 24 bits), so that no
    // other test's windows or pointer get in the way of the pictures taken and
    // the mouse and keys sent.
    class PrivateDisplay
    {
    public:
        PrivateDisplay();
        ~PrivateDisplay();

        bool isRunning() const noexcept { return ! name.empty(); }
        std::string environment() const { return "DISPLAY=" + name; } // for runHost

        PrivateDisplay (const PrivateDisplay&) = delete;
        PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    private:
        int pid = 0;
        std::string name; // ":N"
    };

    // A PNG as written, read back; a null image when it is none.
    juce::Image readPng (const juce::File& file);

    // How many different colours the picture holds (1 for a blank one).
    size_t countColours (const juce::Image& image);

    // The "editor size: W x H" vonta-host printed last; 0 x 0 when none.
    juce::Point<int> printedEditorSize (const std::string& out);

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
