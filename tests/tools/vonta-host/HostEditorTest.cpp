// vonta-host editor on the test plug-in, on an X display of the test's own.
// The test plug-in's editor: a slider bound to Level across the top, a text
// field at (10, height - 50) 240 x 40 that logs Return and Escape, a button at
// (width - 130, height - 50) 120 x 40 that flips Tone; dark slate grey, dark
// red once a note-on has reached the processor. 400 x 260 at first, any size
// from 300 x 150 up unless VONTA_HOST_FIXTURE_FIXED_SIZE is set.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // Exit code expected when the fault lies with what the caller gave: the display, an input or
    // output file, a position or a window size.
    constexpr int badInput = 2;
    // Exit code expected when the bundle or the plug-in itself is at fault, as with a bundle that
    // does not exist or a state the plug-in refuses.
    constexpr int pluginFailure = 1;

    // Runs the host's editor command as a separate process and judges it by its exit code, its
    // printed lines, its pictures and the text field's log. Google Test builds a new object for
    // each test, so display and folder are not shared between tests, though the cases looped over
    // inside one test do share them. The host is run with the folder passed along, and file names
    // in the steps are relative to it.
    class HostEditor : public ::testing::Test
    {
    protected:
        // A fatal failure here makes Google Test skip the test body, so no host is started without
        // a display.
        void SetUp() override { ASSERT_TRUE (display.isRunning()) << "Xvfb did not start"; }

        // Puts the steps after the fixed arguments in the order given, which is the order the
        // tests count on: a --shot before a --drag shows the editor before that drag. The
        // environment is taken by value because the display and log entries are inserted in front
        // of it.
        HostTest::Run editor (const std::vector<std::string>& steps, std::vector<std::string> environment = {},
                              const std::string& bundle = HostTest::fixtureBundle().getFullPathName().toStdString())
        {
            std::vector<std::string> args { "editor", bundle, "--out", "out.png" };
            args.insert (args.end(), steps.begin(), steps.end());
            // The test's own display and log first, so that a case can change them.
            environment.insert (environment.begin(), { display.environment(),
                                                       "VONTA_HOST_FIXTURE_LOG=" + log().getFullPathName().toStdString() });
            auto run = HostTest::runHost (args, folder.get(), environment);
            // An EXPECT, since the ASSERT macros return without a value and cannot stand in a
            // function that returns a Run. Callers check the exit code themselves.
            EXPECT_TRUE (run.exited) << "signal " << run.signal;
            return run;
        }

        juce::File log() const { return folder.file ("typed.txt"); }

        // What reached the host: the printed lines other than the editor's size.
        static std::vector<std::string> hostEvents (const std::string& out)
        {
            std::vector<std::string> lines;
            for (const auto& line : juce::StringArray::fromLines (juce::String (out)))
                if (line.isNotEmpty() && ! line.startsWith ("editor size: "))
                    lines.push_back (line.toStdString());
            return lines;
        }

        // Takes one pixel near the top left corner as the background. The tests compare it with an
        // exact colour, so no control may draw over that spot.
        static juce::Colour backgroundOf (const juce::Image& picture) { return picture.getPixelAt (2, 2); }

        HostTest::PrivateDisplay display;
        HostTest::TempFolder folder;
    };
}

TEST_F (HostEditor, DragIsOneGestureOfRisingValues)
{
    // The option holds a start point and an offset, not two points: 50,100 with 300,0 ends at
    // 350,100.
    const auto run = editor ({ "--drag", "50,100:300,0" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto events = hostEvents (run.out);
    // Begin, end and at least two values between them, so that there is a rise to compare. It must
    // be fatal, as front and back need a list that is not empty.
    ASSERT_GE (events.size(), 4u) << run.out;
    EXPECT_EQ (events.front(), "gesture begin 0");
    EXPECT_EQ (events.back(), "gesture end 0");
    // Below the parameter's range of 0 to 1, so the first value passes the comparison whatever it
    // is.
    float last = -1.0f;
    // Skips the first and last lines, the gesture's begin and end; with four events it visits 1
    // and 2.
    for (size_t i = 1; i + 1 < events.size(); ++i)
    {
        const juce::String line (events[i]);
        ASSERT_TRUE (line.startsWith ("param 0 \"Level\" = ")) << line;
        const float v = line.fromLastOccurrenceOf ("= ", false, false).getFloatValue();
        // Strictly greater, so a value reported twice in a row fails as well as one that falls.
        EXPECT_GT (v, last) << line;
        last = v;
    }
    // The pointer ended at x = 350 of a slider across the 400-pixel editor.
    EXPECT_GT (last, 0.75f);
    // 350 of 400 is 0.875; the band from 0.75 to 0.95 leaves room for the slider's own margins.
    EXPECT_LT (last, 0.95f);
}

TEST_F (HostEditor, ClicksAndKeysReachTheControls)
{
    // Each flip is a whole gesture of three lines. Every case starts a new host, so the first flip
    // goes to 1 and a second one back to 0.
    const std::vector<std::string> flipOn { "gesture begin 1", "param 1 \"Tone\" = 1.000000", "gesture end 1" };
    const std::vector<std::string> flipOff { "gesture begin 1", "param 1 \"Tone\" = 0.000000", "gesture end 1" };
    auto both = [] (std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };

    struct Case
    {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> hostEvents;
        const char* typed; // what the text field logged
    };
    // In the 400 x 260 editor the text field covers x 10 to 250 and the button x 270 to 390, both
    // y 210 to 250. So 330,230 and 300,220 hit the button, 50,230 gives the field the focus, and
    // 260,230 falls in the gap between them. The wait of 700 milliseconds keeps the two clicks
    // apart in time. In the correction case, backspace turns "Hellx" into "Hell" before "o, W!"
    // completes it.
    const Case cases[] = {
        { "a click on the button", { "--click", "330,230" }, flipOn, "" },
        { "two clicks, apart", { "--click", "330,230", "--wait", "700", "--click", "300,220" }, both (flipOn, flipOff), "" },
        { "a click beside the button", { "--click", "260,230" }, {}, "" },
        { "text, a correction and return",
          { "--click", "50,230", "--type", "Hellx", "--key", "backspace", "--type", "o, W!", "--key", "return" }, {},
          "return: Hello, W!\n" },
        { "tab typed, then escape", { "--click", "50,230", "--type", "a", "--key", "tab", "--type", "b", "--key", "escape" }, {},
          "escape: a\tb\n" },
        { "return twice", { "--click", "50,230", "--type", "x", "--key", "return", "--key", "return" }, {},
          "return: x\nreturn: x\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The folder lasts for the whole test, so without this a case could read what an earlier
        // one had typed.
        log().deleteFile();
        const auto run = editor (c.steps);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (hostEvents (run.out), c.hostEvents) << run.out;
        // JUCE reads a file that does not exist as an empty string, so the cases that type nothing
        // pass whether or not a log was made.
        EXPECT_EQ (log().loadFileAsString().toStdString(), std::string (c.typed));
    }
}

TEST_F (HostEditor, PicturesHaveThePrintedSizeAndShowEachMoment)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> size;
        // The size expected of the view and of every picture, which differs from the size asked
        // for when the plug-in limits it.
        int width, height;
        const char* printed;
        // The default lets a case that needs no extra variables leave this out.
        std::vector<std::string> environment = {};
    };
    const Case cases[] = {
        { "its own size", {}, 400, 260, "editor size: 400 x 260\n" },
        { "a size asked for", { "--width", "500", "--height", "300" }, 500, 300, "editor size: 500 x 300\n" },
        { "below its smallest", { "--width", "200", "--height", "100" }, 300, 150,
          "editor size: 300 x 150 (asked for 200 x 100)\n" },
        // The window keeps to the view, with no margin of the host's around it.
        { "a view that cannot be resized", { "--width", "500", "--height", "300" }, 400, 260,
          "editor size: 400 x 260 (asked for 500 x 300)\n", { "VONTA_HOST_FIXTURE_FIXED_SIZE=1" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The drag starts at 40,50 and ends at 0,50, inside even the smallest editor of 300 x 150,
        // so the same steps suit every case.
        std::vector<std::string> steps = c.size;
        // Level from its default (the middle) to the far left, between two pictures.
        for (const char* s : { "--shot", "before.png", "--drag", "40,50:-40,0", "--shot", "after.png" })
            steps.push_back (s);
        const auto run = editor (steps, c.environment);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        // rfind with position 0 can match at the start alone, so this tests that the output begins
        // with the size line.
        EXPECT_EQ (run.out.rfind (c.printed, 0), 0u) << run.out;

        const auto before = HostTest::readPng (folder.file ("before.png"));
        const auto after = HostTest::readPng (folder.file ("after.png"));
        const auto last = HostTest::readPng (folder.file ("out.png"));
        for (const auto* picture : { &before, &after, &last })
        {
            ASSERT_TRUE (picture->isValid());
            EXPECT_EQ (picture->getWidth(), c.width);
            EXPECT_EQ (picture->getHeight(), c.height);
            // A blank picture would have a single colour; more than eight shows that the controls
            // were drawn too.
            EXPECT_GT (HostTest::countColours (*picture), 8u);
            // No events file is given here, so no note-on can have turned the background red.
            EXPECT_EQ (backgroundOf (*picture), juce::Colours::darkslategrey);
        }
        // The slider's thumb moved between the two.
        int differing = 0;
        // Stops 60 rows above the bottom, while the text field and button begin at 50, so a change
        // in them is not taken for the thumb. At a height of 260 it compares rows 0 to 199.
        for (int y = 0; y < c.height - 60; ++y)
            for (int x = 0; x < c.width; ++x)
                differing += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differing, 20);
    }
}

TEST_F (HostEditor, PlaysEventsInRealTimeWhileTheEditorIsOpen)
{
    // A note-on three seconds in: not there at first, there after four more.
    folder.write ("events.txt", "144000 on 60 100\n144500 off 60 0\n");
    // 144000 frames make three seconds at 48000 Hz. The early picture has to be taken before then,
    // and the wait of 4000 milliseconds carries the last one past it. The note-off 500 frames
    // later does not matter, as the red stays.
    const auto run = editor ({ "--events", "events.txt", "--shot", "early.png", "--wait", "4000" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (backgroundOf (HostTest::readPng (folder.file ("early.png"))), juce::Colours::darkslategrey);
    EXPECT_EQ (backgroundOf (HostTest::readPng (folder.file ("out.png"))), juce::Colours::darkred);
}

TEST_F (HostEditor, RefusesWhatItCannotUse)
{
    folder.file ("Nested").createDirectory();
    folder.file ("Folder.png").createDirectory();
    // An empty file can be read without trouble, so the refusal has to come from the plug-in and
    // gives the other exit code.
    folder.write ("empty-state.bin", juce::String());
    folder.write ("bad-events.txt", "10 on 60\n");
    // Nothing ever writes to this FIFO, so a host that simply opened it for reading would wait for
    // ever instead of refusing it.
    ASSERT_EQ (mkfifo (folder.file ("fifo").getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> environment;
        int exitCode;
        const char* message;
    };
    // A case's variables come after the fixture's own, so the first two cases override its
    // DISPLAY. Positions count from 0, so in a 400 x 260 editor x = 400 and y = 260 are the first
    // ones outside. The drag is refused for its start at 10,260, although its end at 15,160 lies
    // inside.
    const Case cases[] = {
        { "no display named", {}, { "DISPLAY" }, badInput, "no X display" },
        { "a display that is not there", {}, { "DISPLAY=:65000" }, badInput, "no X display" },
        { "a plug-in without an editor", {}, { "VONTA_HOST_FIXTURE_NO_EDITOR=1" }, pluginFailure, "the plug-in has no editor" },
        { "events from a FIFO", { "--events", "fifo" }, {}, badInput, "cannot read events file 'fifo': it is a FIFO, not a regular file" },
        { "events from a folder", { "--events", "Nested" }, {}, badInput, "cannot read events file 'Nested': it is a folder, not a regular file" },
        { "a missing events file", { "--events", "none.txt" }, {}, badInput, "cannot read events file 'none.txt': no such file" },
        { "a bad events line", { "--events", "bad-events.txt" }, {}, badInput, "bad-events.txt: line 1:" },
        { "state from a FIFO", { "--state-in", "fifo" }, {}, badInput, "cannot read state file 'fifo': it is a FIFO, not a regular file" },
        { "state from a folder", { "--state-in", "Nested" }, {}, badInput, "cannot read state file 'Nested': it is a folder, not a regular file" },
        { "a state the plug-in refuses", { "--state-in", "empty-state.bin" }, {}, pluginFailure, "the plug-in refused the state" },
        { "a shot into a missing folder", { "--shot", "no/such/a.png" }, {}, badInput, "no such folder" },
        { "a shot onto a folder", { "--shot", "Folder.png" }, {}, badInput, "is a folder" },
        { "a click outside the editor", { "--click", "400,10" }, {}, badInput, "--click at 400,10 lies outside the editor (400 x 260)" },
        { "a drag from outside the editor", { "--drag", "10,260:5,-100" }, {}, badInput, "--drag from 10,260 lies outside" },
        { "a window larger than the screen", { "--width", "2000", "--height", "300" }, {}, badInput,
          "its window is not wholly on the screen" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the way for the check below: a picture found after the run must come from this
        // run.
        folder.file ("out.png").deleteFile();
        const auto run = editor (c.steps, c.environment);
        ASSERT_TRUE (run.exited) << "signal " << run.signal;
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ (run.err.rfind ("vonta-host: ", 0), 0u) << run.err;
        // A part of the message is enough, so the wording around it may change without breaking
        // the case.
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        EXPECT_FALSE (folder.file ("out.png").exists());
        // A refused run may leave neither a finished picture nor a partly written one.
        EXPECT_FALSE (folder.file ("out.png.partial").exists());
    }

    // Stands outside the table because every case there runs with the fixture's bundle.
    const auto run = editor ({}, {}, folder.file ("missing.vst3").getFullPathName().toStdString());
    EXPECT_EQ (run.exitCode, pluginFailure);
    EXPECT_NE (run.err.find ("no such bundle"), std::string::npos) << run.err;
}
