// vonta-host --state-in / --state-out: the files hold the component's own state
// stream, what the plug-in writes for a VST3 host, nothing of the hosting
// library's around it.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Compared without its terminating zero, so it takes 15 bytes at the end of a state.
    constexpr const char* trailerMagic = "JUCEPrivateData";

    class HostState : public ::testing::Test
    {
    protected:
        // Plays 256 frames as two blocks of 128, so events must lie on frames 0 to 255 to be
        // heard. File names in extra may be relative, because the child starts in the test's
        // folder.
        HostTest::Run render (const juce::String& events, const std::vector<std::string>& extra)
        {
            folder.write ("events.txt", events);
            std::vector<std::string> args { "render", HostTest::fixtureBundle().getFullPathName().toStdString(),
                                            "--rate", "44100", "--blocks", "128", "--frames", "256",
                                            "--events", "events.txt", "--out", "out.wav" };
            args.insert (args.end(), extra.begin(), extra.end());
            auto run = HostTest::runHost (args, folder.get());
            EXPECT_TRUE (run.exited) << "signal " << run.signal;
            EXPECT_EQ (run.exitCode, 0) << run.err;
            return run;
        }

        // A file that cannot be read is recorded as a failure, but the test goes on with the block
        // as it is.
        juce::MemoryBlock load (const juce::String& name) const
        {
            juce::MemoryBlock block;
            EXPECT_TRUE (folder.file (name).loadFileAsData (block)) << name;
            return block;
        }

        // The framework's trailer after the plug-in's own bytes: eight zero bytes,
        // its private data, the private data's size as int64, then the magic text.
        static void expectTrailer (const juce::MemoryBlock& state, size_t pluginBytes)
        {
            const size_t magic = std::strlen (trailerMagic);
            // Without any private data the trailer still takes 8 + 8 + 15 = 31 bytes. The ASSERT
            // returns from this helper, not from the calling test, and so keeps the reads below
            // inside the block.
            ASSERT_GE (state.getSize(), pluginBytes + 8 + 8 + magic);
            const auto* bytes = static_cast<const char*> (state.getData());
            for (size_t i = 0; i < 8; ++i)
                EXPECT_EQ (bytes[pluginBytes + i], 0) << "byte " << pluginBytes + i;
            EXPECT_EQ (std::string (bytes + state.getSize() - magic, magic), trailerMagic);
            juce::int64 privateSize = 0;
            // The size field can lie at any offset, so it is copied out instead of being read
            // through a cast pointer that might be misaligned.
            std::memcpy (&privateSize, bytes + state.getSize() - magic - 8, 8);
            // The parts must add up to the whole, which leaves no room for stray bytes. With 16
            // bytes from the plug-in and P private ones, the total is 16 + 8 + P + 8 + 15 = P +
            // 47.
            EXPECT_EQ ((juce::int64) state.getSize(), (juce::int64) (pluginBytes + 8 + (size_t) privateSize + 8 + magic));
        }

        // The size is compared first, since memcmp would otherwise read past the end of a state
        // shorter than the prefix.
        static bool startsWith (const juce::MemoryBlock& state, const juce::MemoryBlock& prefix)
        {
            return state.getSize() >= prefix.getSize()
                && std::memcmp (state.getData(), prefix.getData(), prefix.getSize()) == 0;
        }

        HostTest::TempFolder folder;
    };
}

TEST_F (HostState, StateOutIsWhatThePluginWrites)
{
    struct Case
    {
        const char* name;
        const char* events;
        std::vector<std::string> parameters;
        float level, tone;
        int notes;
    };
    // The third case has three events but only two note-ons, so the count expected is 2. Its Level
    // stays at 0.5 because only parameter 1 is given.
    const Case cases[] = {
        { "untouched", "", {}, 0.5f, 0.25f, 0 },
        { "parameters set before playing", "", { "--param", "0=0.75", "--param", "1=0.5" }, 0.75f, 0.5f, 0 },
        { "what playing changed", "0 on 60 100\n100 off 60 0\n130 on 62 90\n", { "--param", "1=1" }, 0.5f, 1.0f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::string> extra = c.parameters;
        extra.insert (extra.end(), { "--state-out", "state.bin" });
        render (c.events, extra);

        const juce::MemoryBlock state = load ("state.bin");
        // Serves twice: as the expected first bytes, and through its size as the place where the
        // framework's trailer has to begin.
        const juce::MemoryBlock own = HostTest::fixtureState (c.level, c.tone, c.notes);
        EXPECT_TRUE (startsWith (state, own)) << "got " << juce::String::toHexString (state.getData(), (int) state.getSize());
        expectTrailer (state, own.getSize());
        EXPECT_FALSE (state.toString().contains ("VST3PluginState")) << "the hosting library's wrapper";
    }
}

TEST_F (HostState, StateInIsRestoredBeforePlaying)
{
    struct Case
    {
        const char* name;
        bool withTrailer;                    // a file as saved, or the plug-in's bytes alone
        std::vector<std::string> parameters; // given after --state-in
        float left, right;                   // while the note sounds
    };
    // The restored Level 0.125 and Tone 0.75 differ from the defaults 0.5 and 0.25, so a state
    // that was ignored would show in the sound.
    const Case cases[] = {
        { "the plug-in's bytes alone", false, {}, 0.125f, 0.75f },
        { "a saved state", true, {}, 0.125f, 0.75f },
        { "parameters given on the command line override the state", false, { "--param", "0=0.9" }, 0.9f, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A file with the trailer is made by passing the bare bytes through a run without events,
        // which must leave the note count at 7.
        if (c.withTrailer)
        {
            folder.write ("bare.bin", HostTest::fixtureState (0.125f, 0.75f, 7));
            render ("", { "--state-in", "bare.bin", "--state-out", "in.bin" });
        }
        else
            folder.write ("in.bin", HostTest::fixtureState (0.125f, 0.75f, 7));

        std::vector<std::string> extra { "--state-in", "in.bin", "--state-out", "out.bin" };
        extra.insert (extra.end(), c.parameters.begin(), c.parameters.end());
        render ("10 on 60 127\n", extra);

        const auto wav = HostTest::readWav (folder.file ("out.wav"));
        ASSERT_TRUE (wav.valid);
        // The note starts on frame 10, so 9 is the last silent frame, and 255 is the last frame of
        // the run.
        EXPECT_EQ (wav.left[9], 0.0f);
        EXPECT_EQ (wav.left[10], c.left);
        EXPECT_EQ (wav.right[10], c.right);
        EXPECT_EQ (wav.left[255], c.left);

        // The restored count of note-ons went on from 7.
        const juce::MemoryBlock state = load ("out.bin");
        // One note was played, so 7 becomes 8. Level is taken from c.left because a parameter that
        // overrode the state is saved in its place: 0.9 in the last case.
        EXPECT_TRUE (startsWith (state, HostTest::fixtureState (c.left, 0.75f, 8)));
    }
}

TEST_F (HostState, SavedStateRoundTripsByteForByte)
{
    // Saved by one instance, restored into a fresh one that plays nothing, saved again.
    render ("0 on 60 127\n", { "--param", "0=0.3", "--param", "1=0.6", "--state-out", "first.bin" });
    // No events and no parameters, so the values in the second file can only come from the first.
    render ("", { "--state-in", "first.bin", "--state-out", "second.bin" });

    const juce::MemoryBlock first = load ("first.bin");
    const juce::MemoryBlock second = load ("second.bin");
    // Without this check, two files that agree with each other but hold the wrong values would
    // pass.
    EXPECT_TRUE (startsWith (first, HostTest::fixtureState (0.3f, 0.6f, 1)));
    EXPECT_EQ (first, second);
}
