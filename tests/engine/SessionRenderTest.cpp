#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Long sessions rendered whole: the channel's own way of rendering its voices must
// give every sample that the voice-by-voice walk gives, and both must give the
// samples pinned below, recorded before the engine was made cheaper.

namespace
{
    class SessionRenderTest : public EngineTest {};

    struct Setting
    {
        double rate;
        std::vector<int> schedule;
        uint64_t digest;
    };

    const std::vector<Setting>& settings()
    {
        static const std::vector<Setting> s = {
            { 44100.0, { 256 }, 0xeb84911cecdbca35ull },
            { 48000.0, { 256 }, 0x31fdc87252809a51ull },
            { 48000.0, { 64, 1, 512, 37, 128, 1024 }, 0xbd8ce002774c1174ull },
            { 96000.0, { 1024, 3, 256 }, 0xc116f13a24a72271ull },
        };
        return s;
    }

    // Renders one session at a rate, through a channel built at 44.1 kHz as the
    // processor builds it.
    template <typename ChannelType>
    BlockDriver* renderSession (ChannelType& channel, const Setting& s)
    {
        channel.setSampleRate (s.rate);
        auto* host = new BlockDriver (channel, s.rate);
        playLongSession (*host, s.schedule);
        return host;
    }
}

TEST_F (SessionRenderTest, ChannelRendersWhatEachVoiceAloneRendersAndWhatWasPinned)
{
    for (const Setting& s : settings())
    {
        ProbeChannel together;
        VoiceByVoiceChannel alone;
        std::unique_ptr<BlockDriver> a (renderSession (together, s));
        std::unique_ptr<BlockDriver> b (renderSession (alone, s));
        stk::Stk::setSampleRate (44100.0);

        EXPECT_TRUE (sameBits (a->left, b->left)) << s.rate << " Hz, block " << s.schedule[0];
        EXPECT_TRUE (sameBits (a->right, b->right)) << s.rate << " Hz, block " << s.schedule[0];
        EXPECT_EQ (digestOf (a->left, a->right), s.digest) << s.rate << " Hz, block " << s.schedule[0];

        float peak = 0.0f;
        for (float x : a->left)
            peak = std::isfinite (x) ? std::max (peak, std::abs (x)) : 1e30f;
        EXPECT_GT (peak, 0.05f);
        EXPECT_LT (peak, 10.0f);
    }
}

// Without flush-to-zero a dead note's low-pass memory can come to rest at the
// smallest denormal instead of at zero; the channel still gives every sample that
// the voice-by-voice walk gives.
TEST_F (SessionRenderTest, WithoutFlushToZeroTheChannelStillRendersWhatEachVoiceAloneRenders)
{
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr (saved & ~0x8040u);
    const Setting s { 44100.0, { 256 }, 0 };
    ProbeChannel together;
    VoiceByVoiceChannel alone;
    std::unique_ptr<BlockDriver> a (renderSession (together, s));
    std::unique_ptr<BlockDriver> b (renderSession (alone, s));
    _mm_setcsr (saved);
    EXPECT_TRUE (sameBits (a->left, b->left));
    EXPECT_TRUE (sameBits (a->right, b->right));
}
