#include "EngineTestSupport.h"

#include "engine/RhodesVoice.h"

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

// The library's rate is one value for the whole process: another instance that
// changes it retunes the notes this one is playing, between two of its frames. The
// channel must follow that retuning exactly as the voice-by-voice walk does, and
// show each instrument's state as it is at that moment.
TEST_F (SessionRenderTest, AnotherInstanceChangingTheProcessRateRetunesSoundingNotesAsVoiceByVoice)
{
    auto play = [] (RhodesChannel& channel, std::vector<double>& seen) {
        RhodesChannel other (nullptr, nullptr, 44100.0f);
        auto host = std::make_unique<BlockDriver> (channel);
        host->block (256, [&] {
            for (int note : { 48, 60, 67, 76, 84 })
                channel.handleMidiMessage (0x90, (uint8_t) note, 100, 17, true);
        });
        for (int b = 0; b < 40; ++b)
        {
            if (b == 10)
                other.setSampleRate (48000.0);
            if (b == 25)
                other.setSampleRate (32000.0);
            host->block (b % 3 == 0 ? 97 : 256);
        }
        if (SynthBase::Voice* v = channel.getActiveVoice (0))
        {
            const stk::Rhodey& r = static_cast<RhodesVoice*> (v)->getInstrument();
            seen = { r.getOperator (0).getPosition(), r.getOperator (0).getRate(), r.getEnvelope (0).getValue(),
                     r.getEnvelope (0).getDecayRate(), r.getVibrato().getPosition(), r.getLowpassState() };
        }
        stk::Stk::setSampleRate (44100.0);
        return host;
    };

    ProbeChannel together;
    VoiceByVoiceChannel alone;
    std::vector<double> seenTogether, seenAlone;
    const auto a = play (together, seenTogether);
    const auto b = play (alone, seenAlone);

    EXPECT_TRUE (sameBits (a->left, b->left));
    EXPECT_TRUE (sameBits (a->right, b->right));
    ASSERT_EQ (seenTogether.size(), 6u);
    EXPECT_EQ (seenTogether, seenAlone);
}

// The voices add to whatever the frame holds, silent ones among them: from a start
// other than +0 (where a silent voice's +0 is not left out of the sum) the channel
// still gives what the voice-by-voice walk gives.
TEST_F (SessionRenderTest, VoicesAddToAFrameThatDoesNotStartAtZeroAsVoiceByVoice)
{
    for (const float start : { -0.0f, 1.0e-40f, -0.25f })
    {
        const Setting s { 44100.0, { 256 }, 0 };
        ProbeChannel together;
        VoiceByVoiceChannel alone;
        BlockDriver a (together), b (alone);
        a.frameStart = b.frameStart = start;
        playLongSession (a, s.schedule, 4.0);
        playLongSession (b, s.schedule, 4.0);
        EXPECT_TRUE (sameBits (a.left, b.left)) << start;
        EXPECT_TRUE (sameBits (a.right, b.right)) << start;
    }
}
