// The host state reader: any bytes a host hands back as the plug-in's state.
// After the restore the instrument plays a few blocks, every sample a number,
// and the state it writes is well formed and reads back to itself.

#include "ProcessorFuzzSupport.h"

#include <cstddef>
#include <cstdint>

using namespace FuzzSupport;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;
    constexpr int numBlocks = 4;

    // What the reader promises about the parameters, read independently of it.
    void expectRestoredValues (const VontaAudioProcessor& processor, const std::uint8_t* data, size_t size)
    {
        const auto& parameters = processor.getParameterList();
        for (int i = 0; i < parameters.size(); ++i)
        {
            const float value = valueOf (parameters[i]);
            const size_t at = 4 * (size_t) i;
            expect (isNormalised (value), "restored value " + juce::String (i) + " is " + describe (value));

            // Short data gives 0 for the values it does not hold.
            const float stored = at + 4 <= size ? floatAt (data, at) : 0.0f;
            if (std::isfinite (stored))
                expect (value == juce::jlimit (0.0f, 1.0f, stored),
                        "restored value " + juce::String (i) + " is " + describe (value) + " from " + describe (stored));
        }
    }

    // Which preset a host state names: the one preset whose category and own
    // display names have the two hashes, or none.
    const PresetEntry* presetNamedBy (const juce::Array<PresetCategory>& categories, int categoryHash, int presetHash)
    {
        const PresetEntry* found = nullptr;
        int matches = 0;
        for (const auto& category : categories)
            if (category.displayName.hashCode() == categoryHash)
                for (const auto& preset : category.presets)
                    if (preset.name.hashCode() == presetHash)
                    {
                        found = &preset;
                        ++matches;
                    }
        return matches == 1 ? found : nullptr;
    }

    void expectPresetSelection (const VontaAudioProcessor& processor, const PresetEntry& before,
                                const std::uint8_t* data, size_t size)
    {
        auto& library = *processor.getPresetLibrary();
        const PresetEntry after = library.getCurrentPreset();
        const auto word = [&] (size_t at) { return at + 4 <= size ? (juce::int32) wordAt (data, at) : 0; };
        const bool wordsAccepted = size > 36 && (juce::uint32) word (36) <= 8 && word (40) == 0;

        if (! wordsAccepted || size <= 44)
        {
            expect (after.isValid == before.isValid && after.name == before.name
                        && after.categoryIndex == before.categoryIndex && after.index == before.index,
                    "the current preset changed though the state names none");
            return;
        }

        const auto categories = library.getCategories();
        if (const PresetEntry* named = presetNamedBy (categories, word (44), word (48)))
            expect (after.isValid && after.categoryIndex == named->categoryIndex && after.index == named->index,
                    "the state names preset \"" + named->name + "\", current is \"" + after.name + "\"");
        else
            expect (! after.isValid, "the state names no preset, yet \"" + after.name + "\" is current and valid");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto processor = makeProcessor (sampleRate, blockSize);
    const PresetEntry before = processor->getPresetLibrary()->getCurrentPreset();

    processor->setStateInformation (data, (int) size);
    expectRestoredValues (*processor, data, size);
    expectPresetSelection (*processor, before, data, size);

    // A chord through the restored settings, released halfway.
    juce::AudioBuffer<float> audio (2, blockSize);
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::MidiBuffer midi;
        for (const int note : { 48, 60, 64, 67, 108 })
        {
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), note);
            if (block == numBlocks / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }
        processor->processBlock (audio, midi);
        expectFinite (audio, "block " + juce::String (block) + " after the restore");
    }

    // The state written now reads back to the same state.
    const juce::MemoryBlock written = expectWellFormedHostState (*processor);
    processor->setStateInformation (written.getData(), (int) written.getSize());
    const juce::MemoryBlock again = expectWellFormedHostState (*processor);
    expect (again == written, "the written state does not read back to itself");
    return 0;
}
