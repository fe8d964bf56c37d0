#pragma once

#include "engine/RhodesChannel.h"
#include "engine/ScopedFlushToZero.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>
#include <stk/Stk.h>

#include <array>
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
            float frame[2] = { 0.0f, 0.0f };
            channel.renderFrame (j, frame);
            left.push_back (frame[0]);
            right.push_back (frame[1]);
        }
    }

    void block (int n) { block (n, [] {}); }

    SynthBase::Channel& channel;
    double rate;
    bool handOver = true; // false: a block whose parameter values never reach the engine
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
