#pragma once

// What the processor's fuzz targets share: their data folder, a processor set
// up as a host does it, and the checks on audio and on a written host state.

#include "FuzzSupport.h"

#include "presets/PlatformFiles.h"
#include "presets/PresetLibrary.h"
#include "processor/ParameterTable.h"
#include "processor/VontaAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <stk/Stk.h>

namespace FuzzSupport
{
    // The product folder in a scratch data root, with the factory presets the
    // build generated and an empty user folder; made the machine-wide data
    // folder through the environment. Lives for the whole process.
    class DataRoot
    {
    public:
        DataRoot() : scratch ("data")
        {
            product().createDirectory();
            const juce::File factory (VONTA_FACTORY_TREE "/Factory Presets");
            if (! factory.isDirectory() || ! factory.copyDirectoryTo (product().getChildFile ("Factory Presets")))
                fail ("the factory presets are missing: " + factory.getFullPathName());
            user().createDirectory();
            setenv (PlatformFiles::dataRootVariable, scratch.file().getFullPathName().toRawUTF8(), 1);
        }

        juce::File product() const { return scratch.file().getChildFile ("Vellmarck").getChildFile ("Vonta"); }
        juce::File user() const { return product().getChildFile ("User Presets"); }

    private:
        ScratchFolder scratch;
    };

    inline DataRoot& dataRoot()
    {
        static DataRoot root;
        return root;
    }

    inline float valueOf (const juce::AudioParameterFloat* parameter)
    {
        return static_cast<const juce::AudioProcessorParameter*> (parameter)->getValue();
    }

    // Sets a parameter as a host does: the value as given, unchecked.
    inline void setFromHost (juce::AudioParameterFloat* parameter, float value)
    {
        static_cast<juce::AudioProcessorParameter*> (parameter)->setValue (value);
    }

    // Every sample of the block is a number.
    inline void expectFinite (const juce::AudioBuffer<float>& buffer, const juce::String& where)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const float* samples = buffer.getReadPointer (c);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    fail (where + ": channel " + juce::String (c) + " sample " + juce::String (i) + " is " + describe (samples[i]));
        }
    }

    // The host state as the writer's rules have it: nine values in 0..1, the two
    // words as the processor holds them (only accepted words are ever stored),
    // and the current preset's two hashes exactly when that preset is valid.
    // Returns the state.
    inline juce::MemoryBlock expectWellFormedHostState (VontaAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        const PresetEntry current = processor.getPresetLibrary()->getCurrentPreset();
        const size_t expectedSize = current.isValid ? (size_t) VontaAudioProcessor::stateWithPresetSize
                                                    : (size_t) VontaAudioProcessor::stateSize;
        expect (state.getSize() == expectedSize,
                "written state has " + juce::String ((int) state.getSize()) + " bytes, expected " + juce::String ((int) expectedSize)
                    + (current.isValid ? " (current preset valid)" : " (current preset not valid)"));

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const float value = floatAt (state.getData(), 4 * (size_t) i);
            expect (isNormalised (value), "written state: value " + juce::String (i) + " is " + describe (value));
        }

        const auto word1 = (juce::int32) wordAt (state.getData(), 36);
        const auto word2 = (juce::int32) wordAt (state.getData(), 40);
        expect (word1 == processor.getReservedWord1() && word2 == processor.getReservedWord2(),
                "written state: words " + juce::String (word1) + ", " + juce::String (word2) + " differ from the processor's");
        expect ((juce::uint32) word1 <= 8 && word2 == 0,
                "written state: words " + juce::String (word1) + ", " + juce::String (word2) + " are ones the reader refuses");

        if (current.isValid)
        {
            const auto categories = processor.getPresetLibrary()->getCategories();
            expect (juce::isPositiveAndBelow (current.categoryIndex, categories.size()), "current preset's category does not exist");
            expect ((juce::int32) wordAt (state.getData(), 44) == categories.getReference (current.categoryIndex).displayName.hashCode(),
                    "written state: category hash is not the current category's");
            expect ((juce::int32) wordAt (state.getData(), 48) == current.name.hashCode(),
                    "written state: preset hash is not the current preset's");
        }
        return state;
    }

    // A processor as a host sets it up, with the data folder in place.
    inline std::unique_ptr<VontaAudioProcessor> makeProcessor (double sampleRate, int blockSize)
    {
        dataRoot();
        // STK's rate is one for the whole process, and the reverb and voices are
        // tuned at it when built: start each input where a fresh process starts.
        stk::Stk::setSampleRate (44100.0);
        // The library warns on every rate change of every filter: noise, thousands of times a second.
        stk::Stk::showWarnings (false);
        auto processor = std::make_unique<VontaAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }
}
