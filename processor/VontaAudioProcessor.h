#pragma once

#include "processor/MidiControllerMap.h"
#include "processor/TabulaAudioProcessor.h"

#include <memory>

namespace SynthBase { class Channel; }

// Enters (true) or leaves (false) the processor's callback lock; the engine's
// event queue is guarded by it. userData is the processor.
void engineLockCallback (bool enter, void* userData);

// The instrument: nine parameters, the MIDI controller map, the electric-piano
// engine and the two stored state words.
class VontaAudioProcessor : public TabulaAudioProcessor
{
public:
    VontaAudioProcessor();
    ~VontaAudioProcessor() override;

    const juce::String& getPresetFileExtension() override { return presetFileExtension; }
    const juce::String& getApplicationGroupId() override { return applicationGroupId; }
    int getLegacyPresetSize() override { return 36; }
    void writeState (juce::MemoryBlock& destination, bool withoutPresetIds) override;
    void readState (const void* data, int size, bool withoutPresetIds) override;
    void triggerNoteOn (int note, float velocity) override;
    void triggerNoteOff (int note, float velocity) override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override;

    // What createEditor makes. The processor knows no editor of its own: the
    // plug-in's entry, which links the editor, hands its maker to each instance.
    // Without one the framework's generic editor stands in.
    using EditorFactory = juce::AudioProcessorEditor* (*) (VontaAudioProcessor&);
    void setEditorFactory (EditorFactory factory) { editorFactory = factory; }

    const juce::Array<juce::AudioParameterFloat*>& getParameterList() const { return parameters; }
    SynthBase::Channel& getEngine() const { return *engine; }
    juce::int32 getReservedWord1() const { return reservedWord1; }
    juce::int32 getReservedWord2() const { return reservedWord2; }

    // The sizes of a state: with the two words, and with the current preset's identity.
    static constexpr int stateSize = 44;
    static constexpr int stateWithPresetSize = 52;

private:
    // The audio callback; a bypassed block still passes its MIDI to the engine,
    // so no note or pedal hangs when bypass ends, but sounds nothing.
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);

    MidiControllerMap midiControllerMap;
    std::unique_ptr<SynthBase::Channel> engine;
    juce::Array<juce::AudioParameterFloat*> parameters; // owned by the base processor
    juce::int32 reservedWord1 = 0;
    juce::int32 reservedWord2 = 0;
    EditorFactory editorFactory = nullptr;
    const juce::String presetFileExtension { "vontapreset" };
    const juce::String applicationGroupId { "group.vellmarck.vonta" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VontaAudioProcessor)
};
