#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class PresetLibrary;

// The in-house base processor: one stereo output bus, the preset library, the
// two output peaks and the program and state plumbing. A product fills in the
// preset file extension, the application-group identifier, the legacy preset
// size, state writing and reading, and note on and off from outside the audio
// callback.
class TabulaAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster
{
public:
    TabulaAudioProcessor();
    ~TabulaAudioProcessor() override;

    virtual const juce::String& getPresetFileExtension() = 0;
    virtual const juce::String& getApplicationGroupId() = 0;
    // Byte size of a headerless preset body.
    virtual int getLegacyPresetSize() { return 4919; }
    virtual void writeState (juce::MemoryBlock& destination, bool withoutPresetIds);
    virtual void readState (const void* data, int size, bool withoutPresetIds);
    // Queue a note for the next block from outside the audio callback.
    virtual void triggerNoteOn (int note, float velocity);
    virtual void triggerNoteOff (int note, float velocity);

    PresetLibrary* getPresetLibrary() const { return presetLibrary.get(); }

    // The largest absolute output sample since the last call, which starts a new
    // measurement. The audio thread raises the peaks; the editor's timer takes them.
    float takeOutputPeakLeft() { return outputPeakLeft.exchange (0.0f); }
    float takeOutputPeakRight() { return outputPeakRight.exchange (0.0f); }

    //==========================================================================
    const juce::String getName() const override { return "Vonta"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the framework's "Factory Presets" program list; an empty name
    // shows there as a blank entry, and validators refuse it.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

protected:
    // Second construction stage: the library needs the product's answers to the
    // virtual operations above, so the finished product calls this.
    void createPresetLibrary();

    // Raises the peaks with a block's output. With one channel the right peak
    // follows the left one.
    void raiseOutputPeaks (const juce::AudioBuffer<float>& buffer);

    std::unique_ptr<PresetLibrary> presetLibrary;
    std::atomic<float> outputPeakLeft { 0.0f };
    std::atomic<float> outputPeakRight { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaAudioProcessor)
};
