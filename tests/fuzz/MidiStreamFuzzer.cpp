// The audio callback fed by a host: blocks of any size (also empty), MIDI at
// any offset, parameter values as a host may send them (also NaN and
// infinities) and rate changes between blocks. Every sample is a number; once
// every key and the pedal are up, a few seconds later no voice is sounding;
// the state written afterwards is well formed.

#include "ProcessorFuzzSupport.h"
#include "MidiStreamProgram.h"

#include "engine/RhodesChannel.h"

#include <cstddef>
#include <cstdint>

using namespace FuzzSupport;
namespace Program = MidiStreamProgram;

namespace
{
    constexpr double startRate = 48000.0;
    // Bounds the work of one input; the program stops where it is reached.
    constexpr juce::int64 maxProgramFrames = 1 << 16;
    constexpr int maxSteps = 4096;
    constexpr int releaseBlockSize = 512;
    constexpr double tailSeconds = 2.0;

    struct Host
    {
        explicit Host (VontaAudioProcessor& p) : processor (p), audio (2, Program::maxBlockSize) {}

        // One block, its buffer first filled with NaN so a frame the callback
        // leaves unwritten is caught as well.
        void play (int frames, const juce::String& what)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, frames);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c), std::numeric_limits<float>::quiet_NaN(), frames);
            processor.processBlock (block, midi);
            midi.clear();
            expectFinite (block, what + " (block " + juce::String (blocks) + ", " + juce::String (frames) + " frames at "
                                     + juce::String (processor.getSampleRate()) + " Hz)");
            ++blocks;
            frameCount += frames;
        }

        void prepare (double rate)
        {
            processor.setRateAndBufferSizeDetails (rate, Program::maxBlockSize);
            processor.prepareToPlay (rate, Program::maxBlockSize);
        }

        VontaAudioProcessor& processor;
        juce::AudioBuffer<float> audio;
        juce::MidiBuffer midi;
        int blocks = 0;
        juce::int64 frameCount = 0;
    };

    void runProgram (Host& host, const std::uint8_t* data, size_t size)
    {
        Program::Reader in (data, size);
        const auto& parameters = host.processor.getParameterList();

        for (int step = 0; step < maxSteps && ! in.atEnd() && host.frameCount < maxProgramFrames; ++step)
        {
            const std::uint8_t head = in.byte();
            const int arg = head >> 2;
            switch (head & 3)
            {
                case Program::blockStep:
                    host.play (in.u16() % (Program::maxBlockSize + 1), "program");
                    break;

                case Program::midiStep:
                {
                    const int kind = arg & 3;
                    std::uint8_t bytes[5];
                    int length = kind + 1;
                    if (kind == 3)
                    {
                        bytes[0] = 0xF0;
                        for (int i = 1; i < 4; ++i)
                            bytes[i] = (std::uint8_t) (in.byte() & 0x7F);
                        bytes[4] = 0xF7;
                        length = 5;
                    }
                    else
                    {
                        for (int i = 0; i < length; ++i)
                            bytes[i] = in.byte();
                    }
                    host.midi.addEvent (bytes, length, in.u16());
                    break;
                }

                case Program::parameterStep:
                {
                    const int index = (arg & 15) % parameters.size();
                    const std::uint8_t v = in.byte();
                    const float value = v < Program::numSpecialValues ? Program::specialValue (v)
                                      : v == Program::rawValue        ? in.f32()
                                                                      : (float) (v - 16) / 238.0f;
                    setFromHost (parameters[index], value);
                    break;
                }

                case Program::rateStep:
                {
                    const int which = arg & 7;
                    double rate = which < Program::numUsualRates ? Program::usualRate (which) : -1.0;
                    if (which == Program::rawRate)
                    {
                        const float raw = in.f32();
                        if (std::isfinite (raw) && raw >= 0.0f && raw <= Program::maxRawRate)
                            rate = raw;
                    }
                    if (rate >= 0.0)
                        host.prepare (rate);
                    break;
                }
            }
        }
    }

    // Every key released on every channel and the pedal lifted. MIDI sounds in
    // the block after the one that carries it, so the program's last MIDI is
    // played first: a note-on it holds must not land after the releases.
    void releaseEverything (Host& host)
    {
        host.play (releaseBlockSize, "the program's last MIDI");
        for (int channel = 1; channel <= 16; ++channel)
        {
            for (int note = 0; note < 128; ++note)
                host.midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0);
            host.midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), 0);
        }
        host.play (releaseBlockSize, "release");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto processor = makeProcessor (startRate, Program::maxBlockSize);
    Host host (*processor);

    runProgram (host, data, size);
    releaseEverything (host);

    // The released voices fade within a fraction of a second; the tail stops
    // a few blocks after the last one is free, or fails after a few seconds.
    auto* engine = dynamic_cast<RhodesChannel*> (&processor->getEngine());
    expect (engine != nullptr, "the engine is not the electric piano");
    // Seconds at the rate the voices run at, which need not be the host's last
    // word (a rate the engine refuses leaves it at the one before).
    const auto tailFrames = juce::jmax ((juce::int64) (tailSeconds * engine->getSampleRate()), (juce::int64) 4 * releaseBlockSize);
    int quietBlocks = 0;
    for (juce::int64 done = 0; done < tailFrames && quietBlocks < 4; done += releaseBlockSize)
    {
        host.play (releaseBlockSize, "tail");
        quietBlocks = engine->getUsedVoiceCount() == 0 ? quietBlocks + 1 : 0;
    }

    expect (engine->getSustain() < 0.5f, "the pedal is still down after it was lifted");
    expect (engine->getActiveVoice (0) == nullptr, "a voice is still held " + juce::String (tailSeconds) + " s after every key was released");
    expect (engine->getUsedVoiceCount() == 0,
            juce::String (engine->getUsedVoiceCount()) + " voices still sounding " + juce::String (tailSeconds) + " s after every key was released");
    for (int note = 0; note < 128; ++note)
        expect (engine->getNoteVoice (note) == nullptr, "note " + juce::String (note) + " still has a voice");

    expectWellFormedHostState (*processor);
    return 0;
}
