// vonta-host render on the test plug-in. The plug-in's output shows when each
// event reached it: left = Level x velocity / 127 while a note sounds, right =
// Tone x controller 1 / 127 while a note sounds; parameters are read per block.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Level and Tone at their defaults.
    constexpr float defaultLevel = 0.5f;
    // Both defaults are exact binary fractions, so a default Level or Tone times 1 can be compared
    // with == in the tests below.
    constexpr float defaultTone = 0.25f;

    // One run's process result next to the audio it left, so that a test can check the printed
    // text and the samples of the same render.
    struct Rendered
    {
        HostTest::Run run;
        HostTest::Wav wav;
    };

    class HostRender : public ::testing::Test
    {
    protected:
        // Writes the events, runs one render in the fixture's folder and reads the file back. A
        // function that returns a value cannot use gtest's ASSERTs, so a failed run is recorded
        // and still returns. When the file could not be read, left and right are empty.
        Rendered render (const std::string& blocks, long long frames, const juce::String& events,
                         const std::vector<std::string>& extra = {}, double rate = 48000.0)
        {
            folder.write ("events.txt", events);
            std::vector<std::string> args { "render", HostTest::fixtureBundle().getFullPathName().toStdString(),
                                            "--rate", juce::String (rate).toStdString(), "--blocks", blocks,
                                            "--frames", std::to_string (frames), "--events", "events.txt",
                                            "--out", "out.wav" };
            // Extra options keep the order the caller gave them in, which matters when the same
            // parameter is set twice.
            args.insert (args.end(), extra.begin(), extra.end());

            Rendered r;
            r.run = HostTest::runHost (args, folder.get());
            EXPECT_TRUE (r.run.exited) << "signal " << r.run.signal;
            EXPECT_EQ (r.run.exitCode, 0) << r.run.err;
            r.wav = HostTest::readWav (folder.file ("out.wav"));
            EXPECT_TRUE (r.wav.valid);
            // Always a stereo 32-bit float file at the rendering rate, every frame in it.
            EXPECT_EQ (r.wav.numChannels, 2);
            EXPECT_EQ (r.wav.bitsPerSample, 32u);
            EXPECT_TRUE (r.wav.floatingPoint);
            EXPECT_EQ (r.wav.sampleRate, rate);
            EXPECT_EQ ((long long) r.wav.left.size(), frames);
            return r;
        }

        // A signal that holds each value from its frame on: { frame, value } steps from 0.
        static std::vector<float> steps (long long frames, const std::vector<std::pair<long long, float>>& changes)
        {
            std::vector<float> s ((size_t) frames, 0.0f);
            // A later step overwrites the tail an earlier one wrote, so steps must be listed by
            // ascending frame. With 600 frames and { 137, full }, { 236, 0 }, { 237, soft },
            // frames 0 to 136 hold 0, 137 to 235 full, 236 holds 0 and 237 to 599 soft.
            for (const auto& [from, v] : changes)
                for (long long j = from; j < frames; ++j)
                    s[(size_t) j] = v;
            return s;
        }

        // One index says more in a failure than two long vectors. -1 means same length and same
        // samples; when one vector merely ends early the result is the shorter length, so 98
        // against 100 equal samples gives 98. Samples are compared exactly, without a tolerance.
        static long long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
        {
            for (size_t j = 0; j < std::min (a.size(), b.size()); ++j)
                if (a[j] != b[j])
                    return (long long) j;
            return a.size() == b.size() ? -1 : (long long) std::min (a.size(), b.size());
        }

        // gtest builds a new fixture object for each test, so files are shared between the cases
        // of one test but not between tests.
        HostTest::TempFolder folder;
    };
}

TEST_F (HostRender, NotesArriveAtTheirOffsetWithinTheirBlock)
{
    struct Case
    {
        const char* name;
        // Block sizes separated by commas; the list is repeated until the frames are used up.
        const char* blocks;
        long long frames;
        const char* events;
        std::vector<std::pair<long long, float>> left; // expected steps
    };
    // The velocity is divided by 127 first and then multiplied by Level, all in float. The
    // comparison is exact, so another order of operations could round differently and fail.
    // Velocity 64 gives about 0.252.
    const float full = defaultLevel * (127.0f / 127.0f);
    const float soft = defaultLevel * (64.0f / 127.0f);
    // Sizes 100,37 start blocks at 0, 100, 137 and 237, so 137 and 237 are the first frames of a
    // block and 236 is the last frame of one. With 512,0,256 the empty block sits at 512, between
    // the event on frame 511 and the one on 512. In the run of 1000 frames the second block has
    // only 488, and 999 is its last.
    const Case cases[] = {
        { "one block size", "512", 2000, "10 on 60 127\n900 off 60 0\n",
          { { 10, full }, { 900, 0.0f } } },
        { "events on block edges of a cycling schedule", "100,37", 600, "137 on 60 127\n236 off 60 0\n237 on 61 64\n",
          { { 137, full }, { 236, 0.0f }, { 237, soft } } },
        { "empty blocks in the schedule", "512,0,256", 1600, "511 on 60 127\n512 off 60 0\n600 on 62 64\n",
          { { 511, full }, { 512, 0.0f }, { 600, soft } } },
        { "last block cut to the frames left; later events never play", "512", 1000,
          "999 on 60 127\n1000 off 60 0\n",
          { { 999, full } } },
        { "velocity 0 ends the note", "64", 300, "0 on 60 127\n100 on 60 0\n",
          { { 0, full }, { 100, 0.0f } } },
        { "same frame, in file order", "256", 400, "50 on 60 127\n50 off 60 0\n50 on 61 64\n",
          { { 50, soft } } },
        { "sorted by frame whatever the file order", "128", 400, "300 off 60 0\n20 on 60 127\n",
          { { 20, full }, { 300, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Rendered r = render (c.blocks, c.frames, c.events);
        const auto expected = steps (c.frames, c.left);
        EXPECT_EQ (firstDifference (r.wav.left, expected), -1);
    }
}

TEST_F (HostRender, ControllerReachesThePluginInTheBlockThatHoldsIt)
{
    // JUCE's hosting turns controllers into parameter changes through the
    // plug-in's MIDI mapping, at the start of the block: the change shows
    // somewhere from that block's first frame to the event's own frame.
    struct Case { const char* blocks; long long blockStart; long long frame; int value; };
    // blockStart follows from the sizes. Blocks of 512 put frame 700 in the block from 512, and
    // blocks of 100 put 250 in the one from 200. Sizes 300,50 start blocks at 0, 300 and 350, so
    // the event on 300 can show on that frame alone, while the one on 360 may show from 350 on.
    const Case cases[] = {
        { "512", 512, 700, 64 },
        { "100", 200, 250, 0 },
        { "300,50", 300, 300, 32 },
        { "300,50", 350, 360, 96 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.blocks) + " @" + std::to_string (c.frame));
        const juce::String events = "0 on 60 127\n" + juce::String (c.frame) + " cc 1 " + juce::String (c.value) + "\n";
        const Rendered r = render (c.blocks, 1200, events, { "--param", "1=0.5" });

        // The right channel is expected to start with controller 1 at its full 127, so a case's
        // value must be below 127 for a change to be seen.
        const float before = 0.5f * (127.0f / 127.0f);
        const float after = 0.5f * ((float) c.value / 127.0f);
        ASSERT_EQ (r.wav.right.size(), 1200u);
        long long changed = -1;
        // Stops at the first sample that left the old value. If none did, changed stays -1 and the
        // check against blockStart fails, as each case starts its block above 0.
        for (size_t j = 0; j < r.wav.right.size() && changed < 0; ++j)
            if (r.wav.right[j] != before)
                changed = (long long) j;
        EXPECT_GE (changed, c.blockStart);
        EXPECT_LE (changed, c.frame);
        // An EXPECT does not leave the test, so changed may still be -1 here and max keeps the
        // index in range. From the change on each sample must hold the new value: a single jump,
        // with no ramp.
        for (size_t j = (size_t) std::max (0LL, changed); j < r.wav.right.size(); ++j)
            ASSERT_EQ (r.wav.right[j], after) << "frame " << j;
    }
}

TEST_F (HostRender, ParametersTakeTheirValueBeforeTheFirstBlock)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> parameters;
        float left, right;
    };
    // Parameter 0 is Level, 1 is Tone and 2 the bypass. The case that sets both gives them in
    // reverse, so that the index and not the position has to decide.
    const Case cases[] = {
        { "defaults", {}, defaultLevel, defaultTone },
        { "the first", { "--param", "0=0.8" }, 0.8f, defaultTone },
        { "the second", { "--param", "1=1" }, defaultLevel, 1.0f },
        { "both", { "--param", "1=0.125", "--param", "0=0.375" }, 0.375f, 0.125f },
        { "the last value given wins", { "--param", "0=0.1", "--param", "0=0.9" }, 0.9f, defaultTone },
        { "the framework's bypass silences it", { "--param", "2=1" }, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Velocity 127 and controller 1 at its full value make both factors 1, so the channels
        // show Level and Tone themselves.
        const Rendered r = render ("256", 512, "0 on 60 127\n", c.parameters);
        EXPECT_EQ (firstDifference (r.wav.left, steps (512, { { 0, c.left } })), -1);
        EXPECT_EQ (firstDifference (r.wav.right, steps (512, { { 0, c.right } })), -1);

        // The peaks are reported as the renderer reports them.
        char leftPeak[64], rightPeak[64];
        // The extra blank after left lines it up with right. Six decimals hide the float's own
        // error: 0.8f is printed as 0.800000.
        std::snprintf (leftPeak, sizeof (leftPeak), "peak left  %.6f", c.left);
        std::snprintf (rightPeak, sizeof (rightPeak), "peak right %.6f", c.right);
        EXPECT_NE (r.run.out.find (leftPeak), std::string::npos) << r.run.out;
        EXPECT_NE (r.run.out.find (rightPeak), std::string::npos) << r.run.out;
    }
}

TEST_F (HostRender, NothingToPlay)
{
    // No frames: an empty but valid file; no events: silence throughout.
    const Rendered none = render ("512", 0, "");
    EXPECT_TRUE (none.wav.left.empty());

    // Blank and comment lines count as no events. The sizes 7 and 3 make 10 frames a round, so ten
    // rounds fill the 100 frames.
    const Rendered quiet = render ("7,3", 100, "# only a comment\n\n");
    EXPECT_EQ (firstDifference (quiet.wav.left, std::vector<float> (100, 0.0f)), -1);
    EXPECT_EQ (firstDifference (quiet.wav.right, std::vector<float> (100, 0.0f)), -1);
}
