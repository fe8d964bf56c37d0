#include "EngineTestSupport.h"

#include "engine/NoteFrequencyTable.h"
#include "engine/RhodesChannel.h"
#include "engine/RhodesVoice.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
    class RhodesChannelTest : public EngineTest {};

    RhodesVoice* voiceAt (const ProbeChannel& channel, int index)
    {
        return static_cast<RhodesVoice*> (channel.allVoices()[(size_t) index]);
    }

    RhodesVoice* voiceOf (const RhodesChannel& channel, int note)
    {
        return static_cast<RhodesVoice*> (channel.getNoteVoice (note));
    }

    // Records every event as the channel dispatches it.
    class RecordingChannel : public ProbeChannel
    {
    public:
        void handleEvent (const EngineEvent& e) override
        {
            events.push_back (e);
            ProbeChannel::handleEvent (e);
        }
        std::vector<EngineEvent> events;
    };

    // A recursive lock, as the processor's callback lock is, that counts its use.
    struct CountingLock
    {
        static void callback (bool enter, void* userData)
        {
            auto& l = *static_cast<CountingLock*> (userData);
            if (enter)
            {
                l.mutex.lock();
                ++l.enters;
            }
            else
                l.mutex.unlock();
        }
        std::recursive_mutex mutex;
        int enters = 0;
    };

    // A busy session: chords, more notes than voices, the pedal, and parameters moving.
    void playSession (BlockDriver& host, int numBlocks)
    {
        const int blocks[] = { 256, 64, 1, 512, 0, 128 };
        for (int b = 0; b < numBlocks; ++b)
        {
            const int n = blocks[b % 6];
            host.values[ParameterTable::wobbleSpeed] = 0.2f + 0.05f * (float) (b % 9);
            host.values[ParameterTable::wobbleAmplitude] = 0.1f * (float) (b % 7);
            host.values[ParameterTable::wobblePhaseOffset] = 0.125f * (float) (b % 5);
            host.values[ParameterTable::sustainLength] = 0.1f * (float) (b % 10);
            host.values[ParameterTable::air] = (b % 4) * 0.3f;
            host.values[ParameterTable::driveHigh] = (b % 3) * 0.4f;
            host.block (n, [&] {
                SynthBase::Channel& ch = host.channel;
                for (int k = 0; k < 5; ++k)
                    ch.handleMidiMessage (0x90, (uint8_t) (30 + (b * 7 + k * 5) % 60), (uint8_t) (20 + (b * 13 + k) % 107), (k * 37) % 300, true);
                if (b % 3 == 1)
                    for (int k = 0; k < 4; ++k)
                        ch.handleMidiMessage (0x80, (uint8_t) (30 + ((b - 1) * 7 + k * 5) % 60), 64, k * 11, true);
                if (b % 8 == 2)
                    ch.handleMidiMessage (0xB0, 64, 127, 5, true);
                if (b % 8 == 6)
                    ch.handleMidiMessage (0xB0, 64, 0, 90, true);
            });
        }
    }
}

TEST_F (RhodesChannelTest, ConstructionBuildsVoicesAndOutputStage)
{
    ProbeChannel channel;
    ASSERT_EQ (channel.allVoices().size(), 32u);
    for (int i = 0; i < 32; ++i)
    {
        RhodesVoice* v = voiceAt (channel, i);
        EXPECT_EQ (v->getValue (0), 400.0f) << i;
        EXPECT_EQ (v->getValue (1), 0.0f) << i;
        EXPECT_EQ (v->getValue (2), 0.0f) << i;
        EXPECT_FALSE (v->isActive()) << i;
        EXPECT_EQ (v->owner, &channel);
    }
    EXPECT_EQ (channel.getUsedVoiceCount(), 0);
    EXPECT_EQ (channel.getSampleRate(), 44100.0);
    EXPECT_EQ (channel.getSustain(), 0.0f);
    EXPECT_EQ (channel.getNumParameters(), 9);

    // The reverb's mix comes from "Air" at its default; the rest is fixed at construction.
    auto& reverb = const_cast<ChannelReverb&> (channel.getReverb());
    EXPECT_EQ (reverb.getEffectMix(), (double) ParameterTable::plainFromNormalised (ParameterTable::air, 0.30f));
    EXPECT_NEAR (reverb.getRoomSize(), 0.0010000000474974513, 1e-9);
    EXPECT_NEAR (reverb.getDamping(), 0.9999899864196777, 1e-9);
    EXPECT_EQ (reverb.getWidth(), 0.5);
    EXPECT_EQ (reverb.getMode(), 0.0);
}

TEST_F (RhodesChannelTest, ParameterInfoFollowsTheTable)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const ParameterInfo info = channel.getParameterInfo (i);
        const ParameterTable::Row& row = ParameterTable::rows[i];
        EXPECT_STREQ (info.name, row.name);
        EXPECT_EQ (info.curveKind, 0) << row.name;
        EXPECT_EQ (info.normalisedDefault, row.normalisedDefault) << row.name;
        EXPECT_EQ (info.minimum.f, row.minimum) << row.name;
        EXPECT_EQ (info.maximum.f, row.maximum) << row.name;
        EXPECT_EQ (channel.getParameterPlain (i).f, row.minimum + (row.maximum - row.minimum) * row.normalisedDefault) << row.name;
    }
    const ParameterInfo sustain = channel.getParameterInfo (4);
    EXPECT_STREQ (sustain.name, "Sustain Length");
    EXPECT_EQ (sustain.minimum.f, 2.0f);
    EXPECT_EQ (sustain.maximum.f, 11.0f);
    EXPECT_FLOAT_EQ (channel.getParameterPlain (4).f, 7.85f);
}

TEST_F (RhodesChannelTest, NotesOutsideMidiRangeAreIgnored)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    for (int note : { -1, 128, 200, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        channel.noteOn (0, note, 0.5f, 0, true);
        channel.noteOff (0, note, 0.5f, 0, true);
    }
    for (uint8_t data1 : { (uint8_t) 128, (uint8_t) 200, (uint8_t) 255 })
    {
        channel.handleMidiMessage (0x90, data1, 100, 0, true);
        channel.handleMidiMessage (0x80, data1, 0, 0, true);
    }
    EXPECT_EQ (channel.getQueuedEventCount(), 0);

    // Pitch bend and controllers other than the pedal queue nothing either.
    channel.handleMidiMessage (0xE0, 0, 64, 0, true);
    channel.handleMidiMessage (0xB0, 1, 100, 0, true);
    channel.handleMidiMessage (0xB0, 7, 100, 0, true);
    channel.handleMidiMessage (0xB0, 65, 100, 0, true);
    EXPECT_EQ (channel.getQueuedEventCount(), 0);

    channel.handleMidiMessage (0x90, 127, 100, 0, true);
    channel.handleMidiMessage (0x90, 0, 100, 0, true);
    EXPECT_EQ (channel.getQueuedEventCount(), 2);
}

// Notes and the pedal become the event records the handlers read, queued for their frame.
TEST_F (RhodesChannelTest, QueuesTheEventRecordsTheHandlersRead)
{
    RecordingChannel channel;
    channel.beginBlock (0, 64);
    channel.handleMidiMessage (0x90, 69, 127, 7, true);
    channel.handleMidiMessage (0x80, 61, 64, 9, true);
    channel.handleMidiMessage (0x90, 0, 0, 11, true);
    channel.handleMidiMessage (0xB0, 64, 100, 13, true);
    channel.noteOn (3, 127, 0.25f, 15, false);
    channel.beginBlock (0, 64);
    for (int j = 0; j < 64; ++j)
    {
        float frame[2] = { 0.0f, 0.0f };
        channel.renderFrame (j, frame);
    }

    struct Expected { int type, position, note; double value, velocity; };
    const Expected expected[] = {
        { noteOnEvent, 7, 69, NoteFrequencyTable[69], 1.0 },
        { noteOffEvent, 9, 61, NoteFrequencyTable[61], (double) (64.0f / 127.0f) },
        { noteOffEvent, 11, 0, NoteFrequencyTable[0], 1.0 },
        { sustainEvent, 13, 0, (double) (100.0f / 127.0f), 0.0 },
        { noteOnEvent, 15, 127, NoteFrequencyTable[127], 0.25 },
    };
    ASSERT_EQ (channel.events.size(), std::size (expected));
    for (size_t i = 0; i < channel.events.size(); ++i)
    {
        const EngineEvent& e = channel.events[i];
        EXPECT_EQ (e.type, expected[i].type) << i;
        EXPECT_EQ (e.samplePosition, expected[i].position) << i;
        EXPECT_EQ (e.note, expected[i].note) << i;
        EXPECT_EQ (e.frequencyOrValue, expected[i].value) << i;
        EXPECT_EQ (e.velocity, expected[i].velocity) << i;
    }
}

// The queue is guarded by the lock the channel was given; the pedal's events take it
// again from inside a caller that holds it, which the recursive lock allows.
TEST_F (RhodesChannelTest, QueueUsesTheGivenLock)
{
    CountingLock lock;
    RhodesChannel channel (&CountingLock::callback, &lock, 44100.0f);
    const int afterConstruction = lock.enters;

    channel.noteOn (0, 60, 0.5f, 0, false);
    EXPECT_EQ (lock.enters, afterConstruction + 1);
    channel.noteOff (0, 60, 0.5f, 1, true);
    EXPECT_EQ (lock.enters, afterConstruction + 1);

    {
        const std::lock_guard<std::recursive_mutex> held (lock.mutex); // as the audio callback holds it
        channel.handleMidiMessage (0xB0, 64, 127, 2, true);
    }
    EXPECT_EQ (lock.enters, afterConstruction + 2);
    EXPECT_EQ (channel.getQueuedEventCount(), 3);

    const int beforeBlock = lock.enters;
    channel.beginBlock (0, 16);
    EXPECT_GT (lock.enters, beforeBlock);
    EXPECT_EQ (channel.getQueuedEventCount(), 0);
    EXPECT_TRUE (lock.mutex.try_lock()); // left as it was found
    lock.mutex.unlock();
}

// A note-on hands the table frequency (through single precision) and the velocity to
// the voice, which takes "Sustain Length" at key down.
TEST_F (RhodesChannelTest, NoteOnStartsAVoiceWithItsNoteAndTheSustainLength)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    host.values[ParameterTable::sustainLength] = 0.2f;
    host.block (64, [&] { channel.handleMidiMessage (0x90, 61, 100, 10, true); });
    host.block (64);

    RhodesVoice* v = voiceOf (channel, 61);
    ASSERT_NE (v, nullptr);
    EXPECT_TRUE (v->isActive());
    EXPECT_EQ (v->getValue (0), (float) NoteFrequencyTable[61]);
    EXPECT_EQ (v->getValue (1), 100.0f / 127.0f);
    EXPECT_EQ (v->getInstrument().getBaseFrequency(), (double) (float) NoteFrequencyTable[61]);
    EXPECT_EQ (v->getInstrument().getAmplitude(), (double) (100.0f / 127.0f));
    EXPECT_EQ (v->getInstrument().getSustainLength(), (double) channel.getParameterPlain (4).f);
    EXPECT_FLOAT_EQ (v->getInstrument().getSustainLength(), 2.0f + 9.0f * 0.2f);

    // A later change does not reach the sounding note.
    host.values[ParameterTable::sustainLength] = 0.9f;
    host.block (64);
    EXPECT_FLOAT_EQ (v->getInstrument().getSustainLength(), 2.0f + 9.0f * 0.2f);
}

TEST_F (RhodesChannelTest, RepeatedNoteOnOfAHeldKeyDoesNotRetrigger)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    host.block (256, [&] { channel.noteOn (0, 60, 0.8f, 0, true); });
    host.block (256);
    RhodesVoice* v = voiceOf (channel, 60);
    ASSERT_NE (v, nullptr);
    const double position = v->getInstrument().getOperator (0).getPosition();
    ASSERT_NE (position, 0.0);

    host.block (1, [&] { channel.noteOn (0, 60, 0.2f, 0, true); });
    host.block (1);
    EXPECT_EQ (voiceOf (channel, 60), v);
    EXPECT_EQ (channel.getUsedVoiceCount(), 1);
    EXPECT_EQ (v->getValue (1), 0.8f);
    EXPECT_EQ (v->getInstrument().getAmplitude(), (double) 0.8f);
    EXPECT_NE (v->getInstrument().getEnvelope (0).getState(), stk::ADSR::ATTACK);
}

// Note-off then note-on of one key at one offset: the key sounds again from that frame.
TEST_F (RhodesChannelTest, SameOffsetNoteOffAndNoteOnRetrigger)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    host.block (128, [&] { channel.noteOn (0, 64, 0.8f, 0, true); });
    host.block (128, [&] {
        channel.handleMidiMessage (0x80, 64, 64, 40, true);
        channel.handleMidiMessage (0x90, 64, 90, 40, true);
    });

    channel.setParameterRamped (0, 0.7f, 128.0 / 44100.0);
    channel.beginBlock (0, 128);
    for (int j = 0; j <= 40; ++j)
    {
        float frame[2] = { 0.0f, 0.0f };
        channel.renderFrame (j, frame);
    }
    RhodesVoice* v = voiceOf (channel, 64);
    ASSERT_NE (v, nullptr);
    EXPECT_TRUE (v->isActive());
    EXPECT_EQ (v->getValue (1), 90.0f / 127.0f);
    EXPECT_EQ (v->getInstrument().getEnvelope (0).getState(), stk::ADSR::ATTACK);
}

// Controller 64 at 64 (64/127 is at least 0.5) holds the pedal, at 63 releases it;
// the change takes effect at its own frame of the next block.
TEST_F (RhodesChannelTest, SustainPedalFollowsController64AtItsFrame)
{
    struct Case { uint8_t value; bool holds; };
    const Case cases[] = { { 127, true }, { 64, true }, { 63, false }, { 0, false } };
    for (const auto& c : cases)
    {
        RhodesChannel channel (nullptr, nullptr, 44100.0f);
        BlockDriver host (channel);
        host.block (64, [&] { channel.handleMidiMessage (0x90, 60, 100, 0, true); });
        host.block (64, [&] { channel.handleMidiMessage (0xB0, 64, 127, 0, true); });
        host.block (64, [&] {
            channel.handleMidiMessage (0x80, 60, 0, 0, true);
            channel.handleMidiMessage (0xB0, 64, c.value, 30, true);
        });
        RhodesVoice* v = voiceOf (channel, 60);
        ASSERT_NE (v, nullptr);

        channel.setParameterRamped (0, 0.7f, 64.0 / 44100.0);
        channel.beginBlock (0, 64);
        for (int j = 0; j < 64; ++j)
        {
            float frame[2] = { 0.0f, 0.0f };
            channel.renderFrame (j, frame);
            if (j == 29)
            {
                EXPECT_EQ (channel.getSustain(), 1.0f);
                EXPECT_TRUE (v->isActive()) << "released under the pedal";
            }
        }
        EXPECT_EQ (channel.getSustain(), (float) c.value / 127.0f);
        EXPECT_EQ (v->isSustained(), c.holds) << (int) c.value;
        EXPECT_EQ (v->isActive(), c.holds) << (int) c.value;
    }
}

// The pedal holds a voice from 0.5 up, compared in single precision.
TEST_F (RhodesChannelTest, VoiceIsSustainedFromHalfUp)
{
    struct Case { float sustain; bool held; };
    const Case cases[] = {
        { 0.5f, true }, { 0.49999997f, false }, { 64.0f / 127.0f, true }, { 63.0f / 127.0f, false },
        { 1.0f, true }, { 0.0f, false }, { std::numeric_limits<float>::quiet_NaN(), false },
    };
    ProbeChannel channel;
    for (const auto& c : cases)
    {
        channel.setSustain (c.sustain);
        for (int i : { 0, 31 })
            EXPECT_EQ (voiceAt (channel, i)->isSustained(), c.held) << c.sustain;
    }
}

// A voice asked for one channel ticks only the left one: the right wobble oscillator
// does not move.
TEST_F (RhodesChannelTest, VoiceRenderedForOneChannelTicksOnlyTheLeft)
{
    ProbeChannel channel;
    RhodesVoice* one = voiceAt (channel, 0);
    RhodesVoice* two = voiceAt (channel, 1);
    for (RhodesVoice* v : { one, two })
    {
        v->setValue (0, 440.0f);
        v->setValue (1, 0.9f);
        v->start();
    }
    for (int j = 0; j < 100; ++j)
    {
        float a[2] = { 5.0f, 5.0f }, b[2] = { 5.0f, 5.0f };
        const double leftBefore = one->getInstrument().getVibrato().getPosition();
        one->render (1, a);
        two->render (2, b);
        ASSERT_EQ (a[0], b[0]) << j;
        ASSERT_EQ (a[1], 5.0f) << j;
        ASSERT_NE (b[1], 5.0f) << j;
        // Placed relative to the left oscillator, but not stepped.
        ASSERT_EQ (one->getInstrument().getVibrato2().getPosition(),
                   leftBefore + one->getInstrument().getPhaseOffset() * 2048.0) << j;
        ASSERT_NE (two->getInstrument().getVibrato2().getPosition(),
                   leftBefore + two->getInstrument().getPhaseOffset() * 2048.0) << j;
    }
}

// The wobble parameters reach every sounding voice at every frame.
TEST_F (RhodesChannelTest, VoiceFollowsTheWobbleParametersEveryFrame)
{
    ProbeChannel channel;
    BlockDriver host (channel);
    host.values[ParameterTable::wobbleSpeed] = 0.9f;
    host.values[ParameterTable::wobbleAmplitude] = 0.6f;
    host.values[ParameterTable::wobblePhaseOffset] = 0.5f;
    host.block (100, [&] { channel.noteOn (0, 57, 0.5f, 0, true); });
    host.block (100);
    RhodesVoice* v = voiceOf (channel, 57);
    ASSERT_NE (v, nullptr);
    const stk::Rhodey& r = v->getInstrument();
    EXPECT_EQ (r.getModulationDepth(), (double) channel.getParameterPlain (2).f);
    EXPECT_EQ (r.getVibrato().getRate(), (double) channel.getParameterPlain (1).f * 2048.0 / 44100.0);
    EXPECT_EQ (r.getVibrato2().getRate(), r.getVibrato().getRate());
    EXPECT_EQ (r.getPhaseOffset(), (double) channel.getParameterPlain (3).f);
    EXPECT_FLOAT_EQ (channel.getParameterPlain (3).f, 0.25f);
}

// "Air" reaches the reverb only at block starts, in one step, with the value its
// ramp had reached by then.
TEST_F (RhodesChannelTest, ReverbMixChangesOnlyAtBlockStart)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    const double initial = channel.getReverb().getEffectMix();

    host.values[ParameterTable::air] = 1.0f;
    channel.setParameterRamped (ParameterTable::air, 1.0f, 64.0 / 44100.0);
    channel.beginBlock (0, 64);
    EXPECT_EQ (channel.getReverb().getEffectMix(), initial); // announced before the ramp moved
    for (int j = 0; j < 64; ++j)
    {
        float frame[2] = { 0.0f, 0.0f };
        channel.renderFrame (j, frame);
        ASSERT_EQ (channel.getReverb().getEffectMix(), initial) << j;
    }
    const float reached = channel.getParameterPlain (ParameterTable::air).f;
    ASSERT_NE ((double) reached, initial);

    channel.setParameterRamped (ParameterTable::air, 1.0f, 64.0 / 44100.0);
    channel.beginBlock (0, 64);
    EXPECT_EQ (channel.getReverb().getEffectMix(), (double) reached);

    channel.parameterChanged (ParameterTable::air, ParameterValue::fromFloat (0.5f));
    EXPECT_EQ (channel.getReverb().getEffectMix(), 0.5);
    channel.parameterChanged (ParameterTable::mainVolume, ParameterValue::fromFloat (0.25f));
    EXPECT_EQ (channel.getReverb().getEffectMix(), 0.5);
}

// A value that is not finite never reaches the ramps: the sound is what it would be
// had that block's values never been handed over.
TEST_F (RhodesChannelTest, NonFiniteParameterValuesChangeNothing)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float value : bad)
    {
        ProbeChannel poisoned, clean;
        BlockDriver a (poisoned), b (clean);
        for (BlockDriver* host : { &a, &b })
        {
            host->values[ParameterTable::mainVolume] = 0.9f;
            host->values[ParameterTable::driveLow] = 0.5f;
            host->values[ParameterTable::air] = 0.6f;
            host->block (256, [&] { host->channel.noteOn (0, 48, 0.9f, 3, true); });
            host->values[ParameterTable::mainVolume] = 0.4f;
            host->values[ParameterTable::wobbleSpeed] = 1.0f;
            host->block (256);
        }
        const auto good = a.values;
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            a.values[(size_t) i] = value;
        a.block (100);
        b.handOver = false;
        b.block (100);
        a.values = good;
        b.handOver = true;
        a.block (256);
        b.block (256);
        EXPECT_TRUE (sameBits (a.left, b.left)) << value;
        EXPECT_TRUE (sameBits (a.right, b.right)) << value;
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            EXPECT_TRUE (std::isfinite (poisoned.getParameterPlain (i).f)) << i;
    }
}

// A host may send a block of 0 frames and then a value that is not a number. The
// empty block's values take effect at once; the refused value changes nothing, and
// the sound goes on exactly as if the host had sent the good value instead.
TEST_F (RhodesChannelTest, ZeroFrameBlockThenNaNLeavesTheSoundFinite)
{
    for (int bad = 0; bad < ParameterTable::numParameters; ++bad)
    {
        ProbeChannel poisoned, clean;
        BlockDriver a (poisoned), b (clean);
        for (BlockDriver* host : { &a, &b })
        {
            host->values[ParameterTable::mainVolume] = 0.9f;
            host->values[ParameterTable::wobbleAmplitude] = 0.5f;
            host->block (256, [&] { host->channel.noteOn (0, 52, 0.9f, 3, true); });
            host->values[(size_t) bad] = 0.35f;
            host->block (0);
        }
        a.values[(size_t) bad] = std::numeric_limits<float>::quiet_NaN();
        a.block (128);
        b.block (128);
        for (BlockDriver* host : { &a, &b })
        {
            host->values[(size_t) bad] = 0.6f;
            host->block (256);
            host->block (256);
        }
        const char* name = ParameterTable::rows[bad].name;
        EXPECT_TRUE (sameBits (a.left, b.left)) << name;
        EXPECT_TRUE (sameBits (a.right, b.right)) << name;
        bool finite = true;
        for (float x : a.left)
            finite = finite && std::isfinite (x);
        EXPECT_TRUE (finite) << name;
        EXPECT_EQ (poisoned.getParameterPlain (bad).f, ParameterTable::plainFromNormalised (bad, 0.6f)) << name;
    }
}

// Computing every voice's frame step by step across the used list gives exactly
// what rendering each voice on its own gives.
TEST_F (RhodesChannelTest, StepByStepRenderingEqualsVoiceByVoice)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Both are built before any rate change, so their voices are tuned alike.
        ProbeChannel together;
        VoiceByVoiceChannel alone;
        together.setSampleRate (rate);
        alone.setSampleRate (rate);
        BlockDriver a (together, rate), b (alone, rate);
        playSession (a, 60);
        playSession (b, 60);
        EXPECT_GT (together.getUsedVoiceCount(), 8);
        EXPECT_TRUE (sameBits (a.left, b.left)) << rate;
        EXPECT_TRUE (sameBits (a.right, b.right)) << rate;
        stk::Stk::setSampleRate (44100.0);
    }
}

// A released voice is freed once its release has ended, and a held note that
// decayed to silence is not finished until its key goes up.
TEST_F (RhodesChannelTest, VoicesReturnToTheFreeListWhenTheirReleaseEnds)
{
    ProbeChannel channel;
    BlockDriver host (channel);
    host.block (64, [&] {
        channel.noteOn (0, 60, 0.7f, 0, true);
        channel.noteOn (0, 120, 0.7f, 0, true);
    });
    host.block (64, [&] { channel.noteOff (0, 60, 0.5f, 0, true); });
    host.block (64);
    EXPECT_EQ (channel.getUsedVoiceCount(), 2);
    for (int b = 0; b < 30; ++b)
        host.block (64); // 0.04 s of release is about 28 blocks of 64 frames
    EXPECT_EQ (channel.getUsedVoiceCount(), 1);
    RhodesVoice* held = voiceOf (channel, 120);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (channel.usedHead(), held);

    // Note 120 decays in 7.85 / 9.37 s (about 580 blocks); held past that it keeps its voice.
    for (int b = 0; b < 650; ++b)
        host.block (64);
    EXPECT_EQ (held->getInstrument().getEnvelope (0).getState(), stk::ADSR::SUSTAIN);
    EXPECT_EQ (channel.getUsedVoiceCount(), 1);
    host.block (64, [&] { channel.noteOff (0, 120, 0.5f, 0, true); });
    host.block (2);
    EXPECT_EQ (channel.getUsedVoiceCount(), 0);
    EXPECT_EQ (channel.freeHead(), held);
}

// A rate that is not finite or below 1 Hz would make the splitters' coefficients NaN
// for good, and one below 8 kHz puts the upper crossover (2100 Hz) too near or
// beyond its half, where the splitters blow up: it is ignored, and the sound is
// what it would have been without it.
TEST_F (RhodesChannelTest, UnusableSampleRatesAreIgnored)
{
    const double bad[] = { 0.0, 0.5, 0.999, -48000.0, 41.25, 1000.0, 2000.0, 2100.0, 3000.0, 4200.0, 4201.0, 6000.0, 7999.9,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double rate : bad)
    {
        ProbeChannel offered, clean;
        offered.setSampleRate (48000.0);
        clean.setSampleRate (48000.0);
        BlockDriver a (offered, 48000.0), b (clean, 48000.0);
        for (BlockDriver* host : { &a, &b })
            host->block (256, [&] { host->channel.noteOn (0, 45, 0.8f, 0, true); });

        offered.setSampleRate (rate);
        EXPECT_EQ (offered.getSampleRate(), 48000.0) << rate;
        EXPECT_EQ (stk::Stk::sampleRate(), 48000.0) << rate;
        for (BlockDriver* host : { &a, &b })
            host->block (512);
        offered.setSampleRate (48000.0);
        for (BlockDriver* host : { &a, &b })
            host->block (512);

        EXPECT_TRUE (sameBits (a.left, b.left)) << rate;
        EXPECT_TRUE (sameBits (a.right, b.right)) << rate;
        bool finite = true;
        for (float x : a.right)
            finite = finite && std::isfinite (x);
        EXPECT_TRUE (finite) << rate;
        stk::Stk::setSampleRate (44100.0);
    }
}

// From 8 kHz the splitters hold: silence and the highest note stay finite
// however long they play.
TEST_F (RhodesChannelTest, TheLowestUsableRatesStayFinite)
{
    for (double rate : { 8000.0, 11025.0, 16000.0 })
    {
        ProbeChannel channel;
        channel.setSampleRate (rate);
        EXPECT_EQ (channel.getSampleRate(), rate);
        BlockDriver host (channel, rate);
        host.block (4096);
        host.block (256, [&] { channel.noteOn (0, 127, 1.0f, 0, true); channel.noteOn (0, 60, 0.9f, 0, true); });
        for (int i = 0; i < 16; ++i)
            host.block (1024);
        bool finite = true;
        for (float x : host.left)
            finite = finite && std::isfinite (x);
        for (float x : host.right)
            finite = finite && std::isfinite (x);
        EXPECT_TRUE (finite) << rate;
        stk::Stk::setSampleRate (44100.0);
    }
}

// A rate change sets STK's process-wide rate and retunes the splitters without
// clearing them; the reverb is kept.
TEST_F (RhodesChannelTest, SampleRateChangeRetunesWithoutClearing)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    host.values[ParameterTable::mainVolume] = 1.0f;
    host.block (300, [&] { channel.noteOn (0, 50, 1.0f, 0, true); });
    host.block (300);
    channel.setParameterRamped (0, 0.2f, 1.0);
    const ThreeBandSplitter before = channel.getSplitter (0);
    const double mix = channel.getReverb().getEffectMix();

    channel.setSampleRate (48000.0);
    EXPECT_EQ (stk::Stk::sampleRate(), 48000.0);
    EXPECT_EQ (channel.getSampleRate(), 48000.0);
    for (int c = 0; c < 2; ++c)
    {
        const ThreeBandSplitter& s = channel.getSplitter (c);
        EXPECT_EQ (s.lowCoefficient, std::sin ((1500.0 / 48000) * 3.141592653589793) * 2.0);
        EXPECT_EQ (s.highCoefficient, std::sin ((2100.0 / 48000) * 3.141592653589793) * 2.0);
    }
    const ThreeBandSplitter& after = channel.getSplitter (0);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ (after.lowStage[j], before.lowStage[j]);
        EXPECT_EQ (after.highStage[j], before.highStage[j]);
    }
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (after.history[j], before.history[j]);
    EXPECT_EQ (channel.getReverb().getEffectMix(), mix);
    EXPECT_EQ (channel.getParameterPlain (0).f, 0.0f + 1.5f * 0.2f); // the ramp ended at its target

    // The same rate again still sets STK's rate and the splitters.
    stk::Stk::setSampleRate (44100.0);
    channel.setSampleRate (48000.0);
    EXPECT_EQ (stk::Stk::sampleRate(), 48000.0);
}
