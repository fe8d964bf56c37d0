#pragma once

#include "engine/RhodesChannel.h"
#include "engine/ScopedFlushToZero.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>
#include <stk/Stk.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <vector>

// Every test that drives the engine renders as the audio callback does (flush-to-zero
// and denormals-are-zero on) and starts from STK's default rate: that rate is one value
// for the whole process, so a test that changed it must not leak into the next. The
// rate is reset in the constructor, before a derived fixture builds its members.
class EngineTest : public ::testing::Test
{
protected:
    EngineTest() { stk::Stk::setSampleRate (44100.0); }
    ~EngineTest() override { stk::Stk::setSampleRate (44100.0); }

    ScopedFlushToZero flushToZero;
};

// Gives tests the channel's voices and lists, which the framework keeps protected.
class ProbeChannel : public RhodesChannel
{
public:
    explicit ProbeChannel (float rate = 44100.0f) : RhodesChannel (nullptr, nullptr, rate) {}

    const std::vector<SynthBase::Voice*>& allVoices() const { return voicePool.voices; }
    SynthBase::Voice* usedHead() const { return voicePool.usedHead; }
    SynthBase::Voice* freeHead() const { return voicePool.freeHead; }
    int dispatchedCount() const { return dispatchCount; }
};

// Drives a channel as the audio callback does: every parameter handed over with a
// ramp across the block, the block started, the block's MIDI queued (for the next
// block), then one frame at a time.
struct BlockDriver
{
    explicit BlockDriver (SynthBase::Channel& c, double r = 44100.0) : channel (c), rate (r)
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            values[(size_t) i] = ParameterTable::rows[i].normalisedDefault;
    }

    template <typename Midi>
    void block (int n, Midi&& midi)
    {
        if (handOver)
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                channel.setParameterRamped (i, values[(size_t) i], (double) n / rate);
        channel.beginBlock (0, n);
        midi();
        for (int j = 0; j < n; ++j)
        {
            float frame[2] = { frameStart, frameStart };
            channel.renderFrame (j, frame);
            left.push_back (frame[0]);
            right.push_back (frame[1]);
        }
    }

    void block (int n) { block (n, [] {}); }

    SynthBase::Channel& channel;
    double rate;
    bool handOver = true; // false: a block whose parameter values never reach the engine
    float frameStart = 0.0f; // what each frame holds before the voices are added
    std::array<float, ParameterTable::numParameters> values {};
    std::vector<float> left, right;
};

// Bit-for-bit equality of two sample sequences (so -0 and +0 differ, and NaN equals
// itself), reporting the first frame that differs.
inline ::testing::AssertionResult sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "lengths " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return ::testing::AssertionFailure() << "first difference at frame " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

// Renders each voice on its own, frame by frame, through the framework's plain walk
// of the used list: the reference for the channel's own way of rendering its voices.
class VoiceByVoiceChannel : public ProbeChannel
{
public:
    using ProbeChannel::ProbeChannel;

protected:
    void renderVoices (float* out) override { SynthBase::Channel::renderVoices (out); }
};

// A long session at musical times, whatever the rate and the block schedule: chords
// held into silence and released together, their voices reused, the pedal holding,
// retriggering and releasing keys (also silent ones), more notes than voices, and
// every parameter swept block by block. Each block's MIDI is queued for the next
// block at the offsets that make it land on its frame.
inline void playLongSession (BlockDriver& host, const std::vector<int>& schedule, double seconds = 7.0)
{
    struct Message { double time; uint8_t status, data1, data2; };
    std::vector<Message> midi;
    auto chord = [&] (double t, std::initializer_list<int> notes, bool down, int velocity = 100) {
        int k = 0;
        for (int n : notes)
            midi.push_back ({ t, (uint8_t) (down ? 0x90 : 0x80), (uint8_t) n, (uint8_t) (down ? velocity - 9 * k++ : 64) });
    };
    auto pedal = [&] (double t, int value) { midi.push_back ({ t, 0xB0, 64, (uint8_t) value }); };

    chord (0.03, { 72, 76, 79, 84, 88, 91 }, true);           // high: silent within about 1.3 s
    chord (0.05, { 40 }, true, 60);
    chord (2.50, { 72, 76, 79, 84, 88, 91, 40 }, false);      // released together, long silent
    chord (2.60, { 60, 64, 67 }, true, 90);                   // take the freed voices
    pedal (2.70, 127);
    chord (2.80, { 50 }, true);
    chord (2.90, { 50 }, false);                              // held by the pedal
    chord (3.00, { 50 }, true, 70);                           // a second voice on the note
    chord (3.05, { 60 }, true, 30);                           // a held key: no retrigger
    chord (3.10, { 50 }, false);
    pedal (3.30, 0);                                          // the older voice on 50 stops
    chord (3.35, { 60, 64, 67 }, false);
    chord (3.60, { 96, 100, 103, 108 }, true);                // silent after about 0.6 s
    pedal (4.30, 100);
    chord (4.40, { 96, 100 }, false);                         // silent keys held by the pedal
    chord (4.50, { 100 }, true, 50);                          // a silent note struck again
    for (int i = 0; i < 36; ++i)                              // more notes than voices: stealing
    {
        const double t = 4.70 + 0.01 * i;
        midi.push_back ({ t, 0x90, (uint8_t) (30 + 2 * i), (uint8_t) (40 + i) });
        if (i % 3 != 0)
            midi.push_back ({ t + 0.05, 0x80, (uint8_t) (30 + 2 * i), 64 });
    }
    pedal (5.40, 0);
    chord (5.50, { 103, 108 }, false);
    chord (5.70, { 96, 100, 103, 108 }, true, 120);           // voices whose wobble ran on while silent
    chord (6.60, { 96, 100, 103, 108 }, false);
    for (int i = 0; i < 36; i += 3)
        midi.push_back ({ 6.65, 0x80, (uint8_t) (30 + 2 * i), 64 });

    const double rate = host.rate;
    auto frameOf = [&] (double t) { return (long) (t * rate); };
    const long total = frameOf (seconds);

    std::vector<long> starts;
    std::vector<int> lengths;
    for (long at = 0, b = 0; at < total; ++b)
    {
        const int n = schedule[(size_t) b % schedule.size()];
        starts.push_back (at);
        lengths.push_back (n);
        at += n;
    }
    starts.push_back (total);
    lengths.push_back (0);

    for (size_t b = 0; b + 1 < starts.size(); ++b)
    {
        const double t = (double) starts[b] / rate;
        const float wave = (float) (0.5 + 0.5 * std::sin (t * 1.7));
        host.values[ParameterTable::mainVolume] = 0.5f + 0.4f * wave;
        host.values[ParameterTable::wobbleSpeed] = 0.1f + 0.8f * wave;
        host.values[ParameterTable::wobbleAmplitude] = 0.05f + 0.6f * (1.0f - wave);
        host.values[ParameterTable::wobblePhaseOffset] = (float) (b % 7) / 6.0f;
        host.values[ParameterTable::sustainLength] = t < 2.55 ? 0.0f : t < 3.5 ? 0.3f : 0.05f * (float) (b % 3);
        host.values[ParameterTable::air] = 0.2f + 0.6f * wave;
        host.values[ParameterTable::driveLow] = 0.1f + 0.5f * wave;
        host.values[ParameterTable::driveMid] = 0.25f + 0.3f * (float) (b % 2);
        host.values[ParameterTable::driveHigh] = 0.15f + 0.7f * (1.0f - wave);

        // This block's MIDI lands in the next block; a 0-frame block passes it on.
        size_t next = b + 1;
        while (next + 1 < starts.size() && lengths[next] == 0)
            ++next;
        const long from = starts[next], to = starts[next] + lengths[next];
        host.block (lengths[b], [&] {
            if (lengths[b] == 0)
                return;
            for (const Message& m : midi)
            {
                const long f = frameOf (m.time);
                if (f >= from && f < to)
                    host.channel.handleMidiMessage (m.status, m.data1, m.data2, (int) (f - from), true);
            }
        });
    }
}

// A 64-bit FNV-1a digest of the bits of both channels.
inline uint64_t digestOf (const std::vector<float>& left, const std::vector<float>& right)
{
    uint64_t h = 14695981039346656037ull;
    for (const auto* samples : { &left, &right })
        for (float s : *samples)
        {
            uint32_t bits;
            std::memcpy (&bits, &s, sizeof bits);
            for (int i = 0; i < 4; ++i)
            {
                h ^= (bits >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    return h;
}
