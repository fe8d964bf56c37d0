#include "OfflineRender.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>
#include <stk/Stk.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using OfflineRender::MidiEvent;

    // STK's rate is one value for the whole process: each render starts from the
    // rate a fresh program starts with, so two renders in one test compare fairly.
    OfflineRender::Result renderFresh (const OfflineRender::Settings& settings)
    {
        stk::Stk::setSampleRate (44100.0);
        return OfflineRender::render (settings);
    }

    OfflineRender::Settings settingsFor (double rate, std::vector<int> blocks, long long frames, const std::string& events)
    {
        OfflineRender::Settings s;
        s.sampleRate = rate;
        s.blockSizes = std::move (blocks);
        s.numFrames = frames;
        s.parameters = OfflineRender::defaultParameters();
        std::string error;
        EXPECT_TRUE (OfflineRender::parseEvents (events, s.events, error)) << error;
        return s;
    }

    // The first frame at which either channel differs in its bits; -1 when none does.
    long long firstDifference (const OfflineRender::Result& a, const OfflineRender::Result& b)
    {
        EXPECT_EQ (a.left.size(), b.left.size());
        for (size_t i = 0; i < a.left.size() && i < b.left.size(); ++i)
            if (std::memcmp (&a.left[i], &b.left[i], sizeof (float)) != 0
                || std::memcmp (&a.right[i], &b.right[i], sizeof (float)) != 0)
                return (long long) i;
        return -1;
    }

    float peakBetween (const std::vector<float>& x, size_t from, size_t to)
    {
        float peak = 0.0f;
        for (size_t i = from; i < to && i < x.size(); ++i)
            peak = std::fmax (peak, std::fabs (x[i]));
        return peak;
    }

    class RenderTest : public ::testing::Test
    {
    protected:
        RenderTest() { stk::Stk::setSampleRate (44100.0); }
        ~RenderTest() override { stk::Stk::setSampleRate (44100.0); }
    };
}

//==============================================================================
TEST (EventsParser, ReadsEventsSkippingBlankAndCommentLines)
{
    const std::string text = "# a chord\n"
                             "0 on 60 100\n"
                             "\n"
                             "   # indented comment\n"
                             "1000 off 60 0\r\n"
                             "2000\tcc\t64\t127\n"
                             "  3000   on 127 1  \n"
                             "3000 on 0 127";
    std::vector<MidiEvent> events;
    std::string error;
    ASSERT_TRUE (OfflineRender::parseEvents (text, events, error)) << error;

    struct Expected { long long frame; int status, data1, data2; };
    const Expected expected[] = { { 0, 0x90, 60, 100 }, { 1000, 0x80, 60, 0 }, { 2000, 0xB0, 64, 127 },
                                  { 3000, 0x90, 127, 1 }, { 3000, 0x90, 0, 127 } };
    ASSERT_EQ (events.size(), std::size (expected));
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ (events[i].frame, expected[i].frame) << i;
        EXPECT_EQ (events[i].status, expected[i].status) << i;
        EXPECT_EQ (events[i].data1, expected[i].data1) << i;
        EXPECT_EQ (events[i].data2, expected[i].data2) << i;
    }

    ASSERT_TRUE (OfflineRender::parseEvents ("", events, error));
    EXPECT_TRUE (events.empty());
}

// Events come in time order; those at one frame keep the order of the file.
TEST (EventsParser, OrdersByFrameKeepingFileOrderWithinAFrame)
{
    std::vector<MidiEvent> events;
    std::string error;
    ASSERT_TRUE (OfflineRender::parseEvents ("500 on 1 1\n100 off 2 2\n100 on 2 3\n0 cc 7 4\n100 off 2 5\n", events, error));
    const int order[] = { 4, 2, 3, 5, 1 };
    ASSERT_EQ (events.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (events[i].data2, order[i]) << i;
}

TEST (EventsParser, MalformedLinesFailNamingTheLine)
{
    struct Case { std::string text; int line; };
    const Case cases[] = {
        { "0 on 60", 1 },
        { "0 on 60 100 5", 1 },
        { "0", 1 },
        { "x on 60 100", 1 },
        { "-1 on 60 100", 1 },
        { "12abc on 1 1", 1 },
        { "99999999999999999999999 on 1 1", 1 },
        { "10 note 60 100", 1 },
        { "10 on 128 100", 1 },
        { "10 off 60 -1", 1 },
        { "10 cc 64 300", 1 },
        { "10 on 6.5 100", 1 },
        { "10 on 60 1e2", 1 },
        { "10 on 0x3C 100", 1 },
        { "0 on 60 100\n\n# fine so far\n5 off 60", 4 },
        { "0 on 60 100\r\n1 off 60 0\r\n2 cc sixty-four 0\r\n", 3 },
    };
    for (const auto& c : cases)
    {
        std::vector<MidiEvent> events;
        std::string error;
        EXPECT_FALSE (OfflineRender::parseEvents (c.text, events, error)) << c.text;
        EXPECT_NE (error.find ("line " + std::to_string (c.line)), std::string::npos) << c.text << " gave: " << error;
        // The message shows the offending line.
        std::string bad = c.text;
        for (int skip = 1; skip < c.line; ++skip)
            bad = bad.substr (bad.find ('\n') + 1);
        bad = bad.substr (0, bad.find_first_of ("\r\n"));
        EXPECT_NE (error.find (bad), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST (RenderOptions, BlockSizes)
{
    struct Good { const char* text; std::vector<int> sizes; };
    const Good good[] = { { "512", { 512 } }, { "512,256", { 512, 256 } }, { "0,64", { 0, 64 } }, { "1,2,3", { 1, 2, 3 } } };
    for (const auto& g : good)
    {
        std::vector<int> sizes;
        std::string error;
        EXPECT_TRUE (OfflineRender::parseBlockSizes (g.text, sizes, error)) << g.text << ": " << error;
        EXPECT_EQ (sizes, g.sizes) << g.text;
    }
    for (const char* bad : { "", "0", "0,0", "-5", "abc", "512,,256", "64,x", "9999999999", "2.5", "64;32" })
    {
        std::vector<int> sizes;
        std::string error;
        EXPECT_FALSE (OfflineRender::parseBlockSizes (bad, sizes, error)) << bad;
        EXPECT_FALSE (error.empty()) << bad;
    }
}

TEST (RenderOptions, ParameterValues)
{
    struct Good { const char* text; int index; float value; };
    const Good good[] = { { "0=0.5", 0, 0.5f }, { "8=1", 8, 1.0f }, { "3=0", 3, 0.0f }, { "4=0.25", 4, 0.25f } };
    for (const auto& g : good)
    {
        int index = -1;
        float value = -1.0f;
        std::string error;
        EXPECT_TRUE (OfflineRender::parseParameter (g.text, index, value, error)) << g.text << ": " << error;
        EXPECT_EQ (index, g.index) << g.text;
        EXPECT_EQ (value, g.value) << g.text;
    }
    for (const char* bad : { "9=0.5", "-1=0.5", "x=0.5", "=0.5", "0=", "0", "0=1.5", "0=-0.1", "0=nan", "0=inf", "0=0.5x" })
    {
        int index = -1;
        float value = -1.0f;
        std::string error;
        EXPECT_FALSE (OfflineRender::parseParameter (bad, index, value, error)) << bad;
        EXPECT_FALSE (error.empty()) << bad;
    }
}

TEST (RenderOptions, DefaultsAreTheTableDefaults)
{
    const auto p = OfflineRender::defaultParameters();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_EQ (p[(size_t) i], ParameterTable::rows[i].normalisedDefault) << i;
}

//==============================================================================
// A note-on at frame 1000 (offset 488 of the second 512-frame block) sounds from
// offset 488 of the third block, frame 1512; its first sample is exactly 0, so the
// render equals the silent one up to frame 1512 and departs at 1513.
TEST_F (RenderTest, NoteSoundsOneBlockLaterAtItsOffset)
{
    const auto silent = renderFresh (settingsFor (48000.0, { 512 }, 96000, ""));
    const auto note = renderFresh (settingsFor (48000.0, { 512 }, 96000, "1000 on 60 100\n"));
    EXPECT_EQ (firstDifference (silent, note), 1513);
    EXPECT_GT (peakBetween (note.left, 1513, 96000), 0.01f);
    EXPECT_GT (peakBetween (note.right, 1513, 96000), 0.01f);

    // One block later at the same offset for any block schedule; an offset beyond the
    // next block lands on its last frame.
    struct Case { std::vector<int> blocks; long long frame; long long departsAt; };
    const Case cases[] = {
        { { 256 }, 300, 512 + 44 + 1 },       // offset 44 of block 1, sounds at 44 of block 2
        { { 100, 300 }, 350, 400 + 99 + 1 },  // offset 250 of 100..399, next block 400..499 ends at 99
        { { 64, 0, 64 }, 10, 64 + 10 + 1 },   // the 0-frame block keeps it for the one after
        { { 1 }, 5, 6 + 0 + 1 },
    };
    for (const auto& c : cases)
    {
        const std::string events = std::to_string (c.frame) + " on 72 90\n";
        const auto a = renderFresh (settingsFor (48000.0, c.blocks, 4000, ""));
        const auto b = renderFresh (settingsFor (48000.0, c.blocks, 4000, events));
        EXPECT_EQ (firstDifference (a, b), c.departsAt) << "event at " << c.frame;
    }
}

// A note-off at offset 500 of a 512-frame block reaches a 256-frame block: it takes
// effect at that block's last frame and still ends the note.
TEST_F (RenderTest, NoteOffBeyondAShorterBlockEndsTheNote)
{
    // Blocks 0..511, 512..767, 768..1279, 1280..1535: the note-off at 1268 is offset 500
    // of the third block and lands on the last frame of the fourth, 1535.
    const auto held = renderFresh (settingsFor (48000.0, { 512, 256 }, 96000, "0 on 60 110\n"));
    const auto ended = renderFresh (settingsFor (48000.0, { 512, 256 }, 96000, "0 on 60 110\n1268 off 60 64\n"));
    EXPECT_EQ (firstDifference (held, ended), 1535);

    // A second later the note and the reverb's tail are gone; held, it still sounds.
    const size_t from = 1535 + 48000, to = 1535 + 72000;
    EXPECT_LT (peakBetween (ended.left, from, to), 1e-5f);
    EXPECT_LT (peakBetween (ended.right, from, to), 1e-5f);
    EXPECT_GT (peakBetween (held.left, from, to), 1e-2f);
}

TEST_F (RenderTest, PedalUpBeyondAShorterBlockReleases)
{
    const std::string down = "0 cc 64 127\n0 on 55 100\n100 off 55 0\n";
    const auto held = renderFresh (settingsFor (48000.0, { 512, 256 }, 96000, down));
    const auto released = renderFresh (settingsFor (48000.0, { 512, 256 }, 96000, down + "1268 cc 64 0\n"));
    EXPECT_EQ (firstDifference (held, released), 1535);
    EXPECT_LT (peakBetween (released.left, 1535 + 48000, 1535 + 72000), 1e-5f);
    EXPECT_GT (peakBetween (held.left, 1535 + 48000, 1535 + 72000), 1e-2f);
}

// A controller mapped to a parameter sets it to value / 127 for the next block,
// through which the engine glides to it; other controllers move no parameter.
TEST_F (RenderTest, MappedControllersMoveTheirParameterForTheNextBlock)
{
    struct Case { int controller, value, parameter; };
    const Case cases[] = {
        { 7, 127, ParameterTable::mainVolume },
        { 7, 0, ParameterTable::mainVolume },
        { 7, 64, ParameterTable::mainVolume },
        { 91, 127, ParameterTable::air },
        { 79, 10, ParameterTable::driveLow },
        { 81, 127, ParameterTable::driveHigh },
        { 1, 100, -1 },
        { 64, 127, -1 },
        { 127, 0, -1 },
    };
    const auto plain = renderFresh (settingsFor (48000.0, { 512 }, 4096, "0 on 57 100\n"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "controller " << c.controller << " value " << c.value);
        const std::string events = "0 on 57 100\n100 cc " + std::to_string (c.controller) + " " + std::to_string (c.value) + "\n";
        const auto moved = renderFresh (settingsFor (48000.0, { 512 }, 4096, events));

        auto expected = OfflineRender::defaultParameters();
        if (c.parameter >= 0)
            expected[(size_t) c.parameter] = (float) c.value / 127.0f;
        EXPECT_EQ (moved.finalParameters, expected);

        const long long differs = firstDifference (plain, moved);
        if (c.parameter < 0)
        {
            EXPECT_EQ (differs, -1);
        }
        else if (expected[(size_t) c.parameter] != OfflineRender::defaultParameters()[(size_t) c.parameter])
        {
            EXPECT_GE (differs, 512); // not before the next block
        }
    }

    // "Main Volume" glides across the next block: from its first frame the output
    // differs, and by its end it is the quiet one scaled by 1.5 / 1.05 (to within what
    // a 512-step glide in single precision can fall short of its target).
    const auto loud = renderFresh (settingsFor (48000.0, { 512 }, 4096, "0 on 57 100\n100 cc 7 127\n"));
    EXPECT_EQ (firstDifference (plain, loud), 512);
    for (size_t i = 1100; i < 1200; ++i)
        ASSERT_NEAR (loud.left[i] / plain.left[i], 1.5 / 1.05, 5e-5) << i;
}

TEST_F (RenderTest, StartingParametersGlideAcrossTheFirstBlock)
{
    auto quiet = settingsFor (48000.0, { 256 }, 2048, "0 on 64 100\n");
    auto loud = quiet;
    loud.parameters[ParameterTable::mainVolume] = 1.0f;
    const auto a = renderFresh (quiet);
    const auto b = renderFresh (loud);
    EXPECT_EQ (firstDifference (a, b), 0);
    for (size_t i = 600; i < 700; ++i)
        ASSERT_NEAR (b.left[i] / a.left[i], 1.5 / 1.05, 5e-5) << i;
}

TEST_F (RenderTest, RendersExactlyTheFramesAskedForAndStaysFinite)
{
    for (long long frames : { 0LL, 1LL, 511LL, 513LL, 10000LL })
    {
        const auto r = renderFresh (settingsFor (44100.0, { 512, 7 }, frames, "0 on 40 127\n3 on 90 30\n5000 off 40 0\n"));
        EXPECT_EQ ((long long) r.left.size(), frames);
        EXPECT_EQ ((long long) r.right.size(), frames);
        for (size_t i = 0; i < r.left.size(); ++i)
            ASSERT_TRUE (std::isfinite (r.left[i]) && std::isfinite (r.right[i])) << i;
    }
}
