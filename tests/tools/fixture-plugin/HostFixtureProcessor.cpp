/*
 * Renders held values instead of sound, so each MIDI event shows up as a step at its own sample.
 * processBlock carries the note, velocity and controller over from block to block and counts
 * note-ons in an atomic that the editor reads from another thread. The state functions save and
 * restore both parameters and that count.
 */
#include "HostFixtureProcessor.h"

#include "HostFixtureEditor.h"

#include <cstring>

namespace
{
    // An array of four characters with no terminating NUL, so sizeof gives exactly the bytes
    // written.
    constexpr char stateMagic[4] = { 'V', 'H', 'F', 'X' };
}

HostFixtureProcessor::HostFixtureProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // addParameter takes ownership; the raw pointers stay valid as long as the processor does.
    addParameter (level = new juce::AudioParameterFloat (juce::ParameterID { "level", 1 }, "Level",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    addParameter (tone = new juce::AudioParameterFloat (juce::ParameterID { "tone", 1 }, "Tone",
                                                        juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
    setLatencySamples (latencySamples);
}

bool HostFixtureProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.outputBuses.size() == 1
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void HostFixtureProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    buffer.clear();
    if (buffer.getNumChannels() < 2)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const float levelNow = level->get();
    const float toneNow = tone->get();

    // First sample not yet rendered. Each event is applied only after the samples before it are
    // written: with a note-on at 10 and its note-off at 20 in a block of 64, samples 10 to 19
    // sound and the rest are 0.
    int position = 0;
    auto renderUpTo = [&] (int end)
    {
        for (; position < end; ++position)
        {
            left[position] = soundingNote >= 0 ? levelNow * velocity : 0.0f;
            right[position] = soundingNote >= 0 ? toneNow * controller1 : 0.0f;
        }
    };

    for (const auto metadata : midi)
    {
        // The clamp keeps an event placed past the block from writing beyond the buffer; it still
        // takes effect for the next block.
        renderUpTo (juce::jlimit (position, n, metadata.samplePosition));
        const auto message = metadata.getMessage();
        // JUCE counts a note-on with velocity 0 as a note-off. A new note replaces the sounding
        // one, whose own note-off is then ignored.
        if (message.isNoteOn())
        {
            soundingNote = message.getNoteNumber();
            velocity = (float) message.getVelocity() / 127.0f;
            notesReceived.fetch_add (1);
        }
        else if (message.isNoteOff() && message.getNoteNumber() == soundingNote)
            soundingNote = -1;
        else if (message.isController() && message.getControllerNumber() == 1)
            controller1 = (float) message.getControllerValue() / 127.0f;
    }
    renderUpTo (n);
}

bool HostFixtureProcessor::hasEditor() const
{
    return juce::SystemStats::getEnvironmentVariable ("VONTA_HOST_FIXTURE_NO_EDITOR", {}).isEmpty();
}

juce::AudioProcessorEditor* HostFixtureProcessor::createEditor()
{
    return hasEditor() ? new HostFixtureEditor (*this, *level, *tone) : nullptr;
}

void HostFixtureProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::MemoryOutputStream out (destination, true);
    out.write (stateMagic, sizeof (stateMagic));
    out.writeFloat (level->get());
    out.writeFloat (tone->get());
    out.writeInt (notesReceived.load());
}

void HostFixtureProcessor::setStateInformation (const void* data, int size)
{
    // The size is tested first so that the comparison cannot read past short data. Longer data is
    // accepted and its tail ignored.
    if (size < stateSize || std::memcmp (data, stateMagic, sizeof (stateMagic)) != 0)
        return;

    juce::MemoryInputStream in (data, (size_t) size, false);
    in.skipNextBytes (sizeof (stateMagic));
    const float newLevel = in.readFloat();
    const float newTone = in.readFloat();
    const int notes = in.readInt();
    // Takes a normalised value; the saved one fits as it is because both ranges are 0 to 1.
    level->setValueNotifyingHost (newLevel);
    tone->setValueNotifyingHost (newTone);
    notesReceived.store (notes);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HostFixtureProcessor();
}
