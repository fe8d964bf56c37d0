/*
 * Runs the render program through a shell or ToolProcess and checks its exit status, its messages
 * and the WAV file it leaves. A test writes its events into a ScratchFolder, starts the program
 * and reads the results back before the folder is removed at the end of the scope. Refused input
 * must give a failing status and no output file. For valid input the samples are compared bit by
 * bit, either between two runs or with a render made inside the test process.
 */
#include "../OddInputs.h"
#include "../ToolProcess.h"
#include "OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>
#include <stk/Stk.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The vonta-render program itself: its exit status and messages, and the file it writes.

namespace
{
    namespace fs = std::filesystem;

    // A folder of this test's own, removed afterwards; tests run in parallel.
    class ScratchFolder
    {
    public:
        // Has to be constructed while a test is running, because current_test_info() is null
        // otherwise. The process id separates parallel processes, and the counter separates
        // several folders within one test.
        ScratchFolder()
        {
            static std::atomic<int> counter { 0 };
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            path = fs::temp_directory_path()
                   / ("vonta-render-test-" + std::to_string (getpid()) + "-" + std::to_string (counter++) + "-" + info->name());
            fs::create_directories (path);
        }
        // The overload taking an error_code reports failure without throwing, since an exception
        // leaving a destructor would end the process.
        ~ScratchFolder()
        {
            std::error_code ignored;
            fs::remove_all (path, ignored);
        }

        // Binary mode keeps line endings as given. The temporary stream is closed at the end of
        // its statement, so the whole text is on disk before the program starts.
        fs::path file (const std::string& name, const std::string& text) const
        {
            const fs::path p = path / name;
            std::ofstream (p, std::ios::binary) << text;
            return p;
        }

        fs::path path;
    };

    struct ProgramRun
    {
        // Stays -1 when the command did not exit normally, which no expected status matches.
        int status = -1;
        std::string out, err;
    };

    // Single quotes keep the shell from expanding anything inside, provided that the string has no
    // single quote of its own.
    std::string quoted (const std::string& s) { return "'" + s + "'"; }

    std::string readText (const fs::path& p)
    {
        std::ifstream in (p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The program runs with the scratch folder as its working directory, so a relative name such
    // as x.wav ends up there and goes away with it. Its two output streams are kept in separate
    // files, which lets a test look for a message on stderr alone.
    ProgramRun runRender (const ScratchFolder& scratch, const std::vector<std::string>& args)
    {
        std::string command = quoted (VONTA_RENDER_PROGRAM);
        for (const auto& a : args)
            command += " " + quoted (a);
        const fs::path out = scratch.path / "stdout.txt", err = scratch.path / "stderr.txt";
        command = "cd " + quoted (scratch.path.string()) + " && " + command + " >" + quoted (out.string()) + " 2>" + quoted (err.string());
        ProgramRun r;
        const int raw = std::system (command.c_str());
        // std::system returns a wait status rather than the exit code: on Linux, exit code 2
        // arrives as 512 and has to be unpacked.
        r.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
        r.out = readText (out);
        r.err = readText (err);
        return r;
    }

    // Returns the samples interleaved, so channel c of frame i is at i * channels + c. A file that
    // cannot be read gives an empty vector and 0 channels.
    std::vector<float> readWav (const fs::path& p, int& channels)
    {
        juce::WavAudioFormat wav;
        // release() passes the stream on to the format: the reader owns it from then on, and the
        // argument true has it deleted if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (juce::File (juce::String (p.string())).createInputStream().release(), true));
        std::vector<float> interleaved;
        channels = 0;
        if (reader == nullptr)
            return interleaved;
        channels = (int) reader->numChannels;
        const int n = (int) reader->lengthInSamples;
        juce::AudioBuffer<float> samples (channels, n);
        reader->read (&samples, 0, n, 0, true, true);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved.push_back (samples.getSample (c, i));
        return interleaved;
    }
}

// At 48 kHz in blocks of 512, a note-on at frame 1000 leaves the output as it is
// without it up to its offset (488) in the next block, frame 1512, whose sample is
// still exactly 0, and changes it from frame 1513 on.
TEST (RenderProgram, NoteAtFrame1000DepartsAtItsOffsetInTheNextBlock)
{
    ScratchFolder scratch;
    const fs::path none = scratch.file ("none.txt", "");
    const fs::path note = scratch.file ("note.txt", "1000 on 60 100\n");
    for (const auto& [events, out] : { std::pair { none, "none.wav" }, std::pair { note, "note.wav" } })
    {
        const ProgramRun r = runRender (scratch, { "--rate", "48000", "--blocks", "512", "--frames", "96000",
                                                   "--events", events.string(), "--out", out });
        ASSERT_EQ (r.status, 0) << r.err;
    }
    int channelsA = 0, channelsB = 0;
    const std::vector<float> a = readWav (scratch.path / "none.wav", channelsA);
    const std::vector<float> b = readWav (scratch.path / "note.wav", channelsB);
    ASSERT_EQ (channelsA, 2);
    ASSERT_EQ (channelsB, 2);
    // Both sizes are asserted because the loop below indexes the two vectors together.
    ASSERT_EQ (a.size(), 2u * 96000u);
    ASSERT_EQ (b.size(), a.size());
    // Starts past the end, so that two identical files give 192000 and fail the final check.
    size_t first = a.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
        {
            // Two interleaved channels make a frame, so indices 3026 and 3027 both belong to frame
            // 1513.
            first = i / 2;
            break;
        }
    EXPECT_EQ (first, 1513u);
}

TEST (RenderProgram, MalformedEventsFileExitsWithStatus2NamingTheLine)
{
    struct Case { std::string events; int line; };
    const Case cases[] = {
        { "0 on 60\n", 1 },
        { "0 on 60 100\n# ok\n500 of 60 0\n", 3 },
        { "0 on 60 100\n10 cc 7 128\n", 2 },
        { "\n\n\n\n-4 on 60 100\n", 5 },
    };
    for (const auto& c : cases)
    {
        // A new folder for each case, so the check for x.wav cannot be affected by an earlier one.
        ScratchFolder scratch;
        const fs::path events = scratch.file ("events.txt", c.events);
        const ProgramRun r = runRender (scratch, { "--rate", "48000", "--blocks", "512", "--frames", "1000",
                                            "--events", events.string(), "--out", "x.wav" });
        EXPECT_EQ (r.status, 2) << c.events;
        EXPECT_NE (r.err.find ("line " + std::to_string (c.line)), std::string::npos) << r.err;
        EXPECT_FALSE (fs::exists (scratch.path / "x.wav")) << c.events;
    }
}

TEST (RenderProgram, BadCommandLinesFail)
{
    ScratchFolder scratch;
    const std::string events = scratch.file ("events.txt", "0 on 60 100\n").string();
    // Each case departs in one place from a command line that would be complete, so the failure
    // can be put down to that one thing.
    const std::vector<std::vector<std::string>> cases = {
        { "--rate", "48000", "--blocks", "512", "--frames", "100", "--events", events },              // no --out
        { "--rate", "fast", "--blocks", "512", "--frames", "100", "--events", events, "--out", "x.wav" },
        { "--rate", "48000", "--blocks", "0", "--frames", "100", "--events", events, "--out", "x.wav" },
        { "--rate", "48000", "--blocks", "512", "--frames", "-1", "--events", events, "--out", "x.wav" },
        { "--rate", "48000", "--blocks", "512", "--frames", "100", "--events", events, "--param", "9=0.1", "--out", "x.wav" },
        { "--rate", "48000", "--blocks", "512", "--frames", "100", "--events", "missing.txt", "--out", "x.wav" },
        { "--rate", "48000", "--blocks", "512", "--frames", "100", "--events", events, "--out", "x.wav", "--loud" },
    };
    for (const auto& args : cases)
    {
        const ProgramRun r = runRender (scratch, args);
        // Any failing status will do here. The rate and the last argument are printed to tell the
        // cases apart.
        EXPECT_NE (r.status, 0) << args[1] << " " << args.back();
        EXPECT_FALSE (r.err.empty());
        EXPECT_FALSE (fs::exists (scratch.path / "x.wav"));
    }
}

// Only a regular file of a sane size is read as the events: a FIFO, a folder, a
// device or a huge file is refused at once.
TEST (RenderProgram, EventsThatAreNoRegularFileWithinTheLimitAreRefused)
{
    ScratchFolder scratch;
    const juce::File folder (juce::String (scratch.path.string()));
    const auto out = folder.getChildFile ("x.wav");
    for (const auto& input : OddInputs::make (folder, 64 * 1024 * 1024 + 1))
    {
        SCOPED_TRACE (input.what);
        const auto run = ToolProcess::run (VONTA_RENDER_PROGRAM, { "--rate", "48000", "--blocks", "512", "--frames", "100",
                                                                  "--events", input.path.getFullPathName(),
                                                                  "--out", out.getFullPathName() }, 20000);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("cannot read events file '" + input.path.getFullPathName() + "': " + input.reason))
            << run.output;
        EXPECT_FALSE (out.exists());
    }
}

// A valid render writes a stereo 32-bit float WAV holding exactly what the renderer
// computes, and prints both channels' peaks.
TEST (RenderProgram, WritesTheRenderAsAStereoFloatWav)
{
    ScratchFolder scratch;
    const std::string text = "0 cc 64 127\n100 on 48 90\n700 on 55 70\n2000 off 48 0\n9000 cc 64 0\n";
    const fs::path events = scratch.file ("events.txt", text);
    // Uneven blocks, pedal events and two changed parameters take the comparison beyond the
    // default settings.
    const ProgramRun r = runRender (scratch, { "--rate", "48000", "--blocks", "512,100", "--frames", "20000", "--events", events.string(),
                                        "--param", "0=0.9", "--param", "5=0.1", "--out", "render.wav" });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_NE (r.out.find ("left"), std::string::npos) << r.out;
    EXPECT_NE (r.out.find ("right"), std::string::npos) << r.out;

    const juce::File file (juce::String ((scratch.path / "render.wav").string()));
    ASSERT_TRUE (file.existsAsFile());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    // Asserted before the fixed buffer of 20000 frames is filled and compared.
    ASSERT_EQ (reader->lengthInSamples, 20000);

    juce::AudioBuffer<float> samples (2, 20000);
    ASSERT_TRUE (reader->read (&samples, 0, 20000, 0, true, true));

    // Repeats the command line above as settings. The rate, blocks, frames, parameters and events
    // must stay in step with it, or the samples will differ.
    OfflineRender::Settings settings;
    settings.sampleRate = 48000.0;
    settings.blockSizes = { 512, 100 };
    settings.numFrames = 20000;
    settings.parameters = OfflineRender::defaultParameters();
    settings.parameters[0] = 0.9f;
    settings.parameters[5] = 0.1f;
    std::string error;
    ASSERT_TRUE (OfflineRender::parseEvents (text, settings.events, error));
    // STK keeps one sample rate for the whole process. Setting 44100 first gives this render the
    // same start as the separate program had, and setting it again afterwards leaves later tests
    // with that rate.
    stk::Stk::setSampleRate (44100.0);
    const OfflineRender::Result expected = OfflineRender::render (settings);
    stk::Stk::setSampleRate (44100.0);

    float peak = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        // Compares bits rather than values, so even 0.0 against -0.0 counts as a difference; the
        // first mismatch ends the test.
        ASSERT_EQ (std::memcmp (samples.getReadPointer (0) + i, &expected.left[(size_t) i], sizeof (float)), 0) << "left " << i;
        ASSERT_EQ (std::memcmp (samples.getReadPointer (1) + i, &expected.right[(size_t) i], sizeof (float)), 0) << "right " << i;
        peak = std::max (peak, std::abs (expected.left[(size_t) i]));
    }
    // Rules out a match between two silent renders.
    EXPECT_GT (peak, 0.01f);
}
