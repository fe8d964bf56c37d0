#include "processor/VontaAudioProcessor.h"

#include "engine/RhodesChannel.h"
#include "presets/PresetLibrary.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <cstring>

namespace
{
    // With the range 0 to 1 a parameter's value is its normalised value.
    float valueOf (const juce::AudioParameterFloat* parameter)
    {
        return static_cast<const juce::AudioProcessorParameter*> (parameter)->getValue();
    }
}

void engineLockCallback (bool enter, void* userData)
{
    auto* processor = static_cast<VontaAudioProcessor*> (userData);
    if (enter)
        processor->getCallbackLock().enter();
    else
        processor->getCallbackLock().exit();
}

VontaAudioProcessor::VontaAudioProcessor()
{
    createPresetLibrary();

    // The engine keeps 44.1 kHz until the host prepares playback.
    engine = std::make_unique<RhodesChannel> (&engineLockCallback, this, 44100.0f);

    // The host works in normalised values only: each parameter's value is its
    // normalised value, and the engine applies the plain ranges.
    for (int i = 0; i < engine->getNumParameters(); ++i)
    {
        const ParameterTable::Row& row = ParameterTable::rows[i];
        auto* parameter = new juce::AudioParameterFloat (juce::ParameterID { row.name },
                                                         row.name,
                                                         juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false),
                                                         row.normalisedDefault,
                                                         juce::AudioParameterFloatAttributes().withLabel ({}));
        addParameter (parameter);
        parameters.add (parameter);
    }

    reservedWord1 = 0;
    reservedWord2 = 0;

    // Without such a preset the library's current preset stays invalid, named "INIT".
    presetLibrary->setCurrentPresetByName ("Factory Presets", "INIT");
}

VontaAudioProcessor::~VontaAudioProcessor()
{
    engine.reset();
}

void VontaAudioProcessor::prepareToPlay (double sampleRate, int)
{
    engine->setSampleRate (sampleRate);
}

bool VontaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.outputBuses.size() >= 1 && layouts.getMainOutputChannelSet().size() == 2;
}

juce::AudioProcessorEditor* VontaAudioProcessor::createEditor()
{
    if (editorFactory != nullptr)
        return editorFactory (*this);

    return new juce::GenericAudioProcessorEditor (*this);
}

void VontaAudioProcessor::triggerNoteOn (int note, float velocity)
{
    engine->noteOn (1, note, velocity, 0, false);
}

void VontaAudioProcessor::triggerNoteOff (int note, float velocity)
{
    engine->noteOff (1, note, velocity, 0, false);
}

void VontaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, false);
}

void VontaAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, true);
}

void VontaAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    // Every parameter glides to its host value across exactly this block, at the
    // rate the engine runs at: it keeps its last usable rate when the host
    // prepares at one it cannot run at (0 Hz among them).
    const double rampSeconds = (double) n / engine->getSampleRate();
    for (int i = 0; i < parameters.size(); ++i)
        engine->setParameterRamped (i, valueOf (parameters.getUnchecked (i)), rampSeconds);

    // The events queued so far become this block's.
    engine->beginBlock (0, n);

    // This block's MIDI is played in the next block, at the same offset.
    for (const auto metadata : midi)
    {
        const juce::uint8* bytes = metadata.data;
        if (metadata.numBytes == 2 || metadata.numBytes == 3)
            engine->handleMidiMessage (bytes[0], bytes[1], metadata.numBytes == 3 ? bytes[2] : 0,
                                       metadata.samplePosition, true);

        if (metadata.numBytes == 3 && (bytes[0] & 0xF0) == 0xB0 && bytes[1] != 64)
        {
            const int p = midiControllerMap.parameterFor (bytes[1]);
            if (p >= 0 && p < parameters.size())
                parameters.getUnchecked (p)->setValueNotifyingHost ((float) bytes[2] / 127.0f);
        }
    }

    float* left = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    for (int j = 0; j < n; ++j)
    {
        float frame[2] = { 0.0f, 0.0f };
        engine->renderFrame (j, frame);
        if (left != nullptr)
            left[j] = frame[0];
        if (right != nullptr)
            right[j] = frame[1];
    }

    if (bypassed)
    {
        buffer.clear();
        return;
    }
    raiseOutputPeaks (buffer);
}

//==============================================================================
void VontaAudioProcessor::writeState (juce::MemoryBlock& destination, bool withoutPresetIds)
{
    // Appends: whatever the block holds stays in front (a preset file's header).
    juce::MemoryOutputStream out (destination, true);

    // A host can hand a parameter a value that is not a number, which the
    // parameter keeps; a state must never carry one, so the default stands in.
    for (int i = 0; i < parameters.size(); ++i)
    {
        const float value = valueOf (parameters.getUnchecked (i));
        out.writeFloat (std::isfinite (value) ? value : ParameterTable::rows[i].normalisedDefault);
    }
    out.writeInt (reservedWord1);
    out.writeInt (reservedWord2);

    const PresetEntry current = presetLibrary->getCurrentPreset();
    if (! withoutPresetIds && current.isValid)
    {
        const auto categories = presetLibrary->getCategories();
        const juce::String categoryName = juce::isPositiveAndBelow (current.categoryIndex, categories.size())
                                              ? categories.getReference (current.categoryIndex).displayName
                                              : juce::String();
        out.writeInt (categoryName.hashCode());
        out.writeInt (current.name.hashCode());
    }
    out.flush();
}

namespace
{
    // Reads a little-endian 32-bit word; 0 when fewer than four bytes were left,
    // whose remaining bytes are consumed all the same.
    juce::uint32 readWord (juce::MemoryInputStream& in)
    {
        char bytes[4];
        if (in.read (bytes, 4) != 4)
            return 0;
        return juce::ByteOrder::littleEndianInt (bytes);
    }
}

void VontaAudioProcessor::readState (const void* data, int size, bool withoutPresetIds)
{
    if (data == nullptr || size < 0)
        size = 0;
    juce::MemoryInputStream in (data, (size_t) size, false);
    const auto bytesRemain = [&] { return in.getPosition() < (juce::int64) size; };

    for (int i = 0; i < parameters.size(); ++i)
    {
        const juce::uint32 word = readWord (in);
        float value;
        std::memcpy (&value, &word, sizeof (value));
        // A value that is not a number would pass the parameter's own clamp and
        // poison the sound for the rest of the session.
        if (! std::isfinite (value))
            value = ParameterTable::rows[i].normalisedDefault;
        parameters.getUnchecked (i)->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    }

    if (bytesRemain())
    {
        const auto word1 = (juce::int32) readWord (in);
        const auto word2 = (juce::int32) readWord (in);
        if ((juce::uint32) word1 > 8 || word2 != 0)
            return;
        reservedWord1 = word1;
        reservedWord2 = word2;

        if (! withoutPresetIds && bytesRemain())
        {
            const auto categoryHash = (int) (juce::int32) readWord (in);
            const auto presetHash = (int) (juce::int32) readWord (in);
            if (! presetLibrary->setCurrentPresetByHashes (categoryHash, presetHash))
                presetLibrary->invalidateCurrentPreset();
        }
    }

    sendChangeMessage();
}
