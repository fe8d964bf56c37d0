#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A small instrument for testing the command-line host: its output shows what
// reached it and when, so a test can read delivery offsets off the samples.
//
// While a note sounds (from its note-on's sample offset to its note-off's):
//   left  = Level x velocity / 127
//   right = Tone x (last value of controller 1) / 127, controller 1 starting at 127
// and 0 otherwise. Parameters are read once per block.
//
// State, little-endian, 16 bytes: "VHFX", float32 Level, float32 Tone,
// int32 number of note-ons received.
class HostFixtureProcessor : public juce::AudioProcessor
{
public:
    static constexpr int stateSize = 16;
    static constexpr int latencySamples = 32;
    static constexpr double tailSeconds = 0.25;

    HostFixtureProcessor();

    const juce::String getName() const override { return "HostFixture"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return tailSeconds; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    // An editor (HostFixtureEditor), unless VONTA_HOST_FIXTURE_NO_EDITOR is set.
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    int getNotesReceived() const noexcept { return notesReceived.load(); }

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;

private:
    juce::AudioParameterFloat* level = nullptr;
    juce::AudioParameterFloat* tone = nullptr;

    int soundingNote = -1;
    float velocity = 0.0f;
    float controller1 = 1.0f;
    std::atomic<int> notesReceived { 0 };
};
