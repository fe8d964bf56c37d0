#include "EngineTestSupport.h"

#include "engine/ChannelReverb.h"
#include "engine/RhodesChannel.h"

#include <gtest/gtest.h>
#include <stk/FreeVerb.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// The library's reverb rescales process-wide delay tables whenever it is built at a
// rate other than 44100, and the rescaling compounds with every further reverb. Each
// channel's reverb must come out the same however many were built before it.

namespace
{
    class ChannelReverbTest : public EngineTest {};

    // Reads the delay lengths the library chose for this reverb.
    class ReverbProbe : public ChannelReverb
    {
    public:
        std::vector<unsigned long> lengths() const
        {
            std::vector<unsigned long> all;
            for (int i = 0; i < nCombs; ++i)
            {
                all.push_back (combDelayL_[i].getDelay());
                all.push_back (combDelayR_[i].getDelay());
            }
            for (int i = 0; i < nAllpasses; ++i)
            {
                all.push_back (allPassDelayL_[i].getDelay());
                all.push_back (allPassDelayR_[i].getDelay());
            }
            return all;
        }
    };

    std::vector<double> impulseResponse (stk::FreeVerb& reverb, int frames)
    {
        reverb.setRoomSize (0.8);
        reverb.setEffectMix (1.0);
        std::vector<double> out;
        std::mt19937 random (5);
        std::uniform_real_distribution<double> noise (-0.1, 0.1);
        for (int j = 0; j < frames; ++j)
        {
            reverb.tick (j == 0 ? 1.0 : noise (random), j == 0 ? 0.5 : noise (random));
            out.push_back (reverb.lastFrame()[0]);
            out.push_back (reverb.lastFrame()[1]);
        }
        return out;
    }
}

TEST_F (ChannelReverbTest, ReverbsBuiltAtOneRateAreIdentical)
{
    for (double rate : { 48000.0, 96000.0, 22050.0, 44100.0 })
    {
        stk::Stk::setSampleRate (rate);
        std::vector<std::unique_ptr<ReverbProbe>> reverbs;
        for (int i = 0; i < 4; ++i)
        {
            reverbs.push_back (std::make_unique<ReverbProbe>());
            // It leaves the shared tables as the library ships them...
            EXPECT_TRUE (detail::FreeVerbDelayTables::areOriginal()) << rate;
            // ...and a reverb built straight from the library in between disturbs them again.
            stk::FreeVerb plain;
        }

        const std::vector<unsigned long> first = reverbs[0]->lengths();
        const std::vector<double> response = impulseResponse (*reverbs[0], 20000);
        for (size_t i = 1; i < reverbs.size(); ++i)
        {
            EXPECT_EQ (reverbs[i]->lengths(), first) << "reverb " << i << " at " << rate;
            EXPECT_EQ (impulseResponse (*reverbs[i], 20000), response) << "reverb " << i << " at " << rate;
        }

        // Tuned for its rate: the longest comb scaled once from its 44.1 kHz length.
        EXPECT_EQ (first[0], (unsigned long) std::floor (rate / 44100.0 * 1617)) << rate;
        EXPECT_EQ (first[1], first[0] + 23) << rate;
    }
}

// Channels built one after another in a 48 kHz session: each is built while the
// session's rate is in force and then prepared for it, as a host does.
TEST_F (ChannelReverbTest, ChannelsBuiltInOneSessionSoundAlike)
{
    RhodesChannel firstOfSession (nullptr, nullptr, 44100.0f);
    firstOfSession.setSampleRate (48000.0);

    std::vector<std::unique_ptr<RhodesChannel>> channels;
    for (int i = 0; i < 3; ++i)
    {
        channels.push_back (std::make_unique<RhodesChannel> (nullptr, nullptr, 44100.0f));
        channels.back()->setSampleRate (48000.0);
    }

    std::vector<std::vector<float>> outputs (channels.size());
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (int j = 0; j < 20000; ++j)
    {
        const float in[2] = { j == 0 ? 1.0f : noise (random), noise (random) };
        for (size_t c = 0; c < channels.size(); ++c)
        {
            float frame[2] = { in[0], in[1] };
            channels[c]->postProcessFrame (frame);
            outputs[c].push_back (frame[0]);
            outputs[c].push_back (frame[1]);
        }
    }
    for (size_t c = 1; c < channels.size(); ++c)
        EXPECT_TRUE (sameBits (outputs[c], outputs[0])) << "channel " << c;
}

// The channel's reverb leaves its tick out only while it holds nothing but zeros and
// is given zeros: its frames are the library's, from the start, through a tail that
// flush-to-zero takes to exact zeros, and after it.
TEST_F (ChannelReverbTest, LeavingOutTheEmptyTickChangesNoFrame)
{
    ChannelReverb ours;
    stk::FreeVerb library;
    detail::FreeVerbDelayTables::restore();
    for (stk::FreeVerb* r : { (stk::FreeVerb*) &ours, &library })
    {
        r->setRoomSize ((double) 0.001f);
        r->setEffectMix ((double) 0.4f);
        r->setDamping ((double) 0.99999f);
        r->setWidth (0.5);
        r->setMode (false);
    }
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    struct Stretch { int frames; double scale; };
    const Stretch stretches[] = { { 3000, 0.0 }, { 40, 1e-300 }, { 150000, 0.0 }, { 200, 0.5 }, { 5000, 0.0 } };
    long frame = 0;
    for (const Stretch& s : stretches)
        for (int j = 0; j < s.frames; ++j, ++frame)
        {
            const double l = s.scale * noise (random), r = s.scale * noise (random);
            ours.process (l, r);
            library.tick (l, r);
            for (unsigned int c = 0; c < 2; ++c)
            {
                const double a = ours.lastFrame()[c], b = library.lastFrame()[c];
                ASSERT_EQ (std::memcmp (&a, &b, sizeof (double)), 0) << "frame " << frame << " channel " << c;
            }
        }
}
