// The editor command's line: its options, its steps in the order given, and
// what it refuses before anything is loaded.

#include "HostCommandLine.h"

#include <gtest/gtest.h>

namespace
{
    using Kind = EditorStep::Kind;

    // Builds an expected step. What a case leaves out stays zero or empty and is still compared,
    // so the parser must leave a step's unused fields that way too. step (Kind::click) therefore
    // means a click at 0,0, and a text comes last, after five numbers.
    EditorStep step (Kind kind, int x = 0, int y = 0, int dx = 0, int dy = 0, int ms = 0, std::string text = {})
    {
        EditorStep s;
        s.kind = kind;
        s.x = x;
        s.y = y;
        s.dx = dx;
        s.dy = dy;
        s.milliseconds = ms;
        s.text = std::move (text);
        return s;
    }

    // Puts the command and its bundle in front, so that a case lists only what follows them:
    // editor ({ "--out", "x.png" }) gives editor, Plug.vst3, --out, x.png.
    std::vector<std::string> editor (std::vector<std::string> rest)
    {
        std::vector<std::string> args { "editor", "Plug.vst3" };
        args.insert (args.end(), rest.begin(), rest.end());
        return args;
    }
}

TEST (HostCommandLineEditor, ReadsOptionsAndStepsInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<EditorStep> steps;
        // These defaults are expectations as well: a case that names no size requires the parser
        // to report 0 by 0, and one without --measure requires false.
        int width = 0, height = 0;
        bool measure = false;
    };
    // The cases put --out before, after and without any steps, as its place must not matter and it
    // must not become a step itself. A drag is a start and a move, not two points: "10,20:30,-40"
    // starts at 10,20 and goes 30 right and 40 up. "a.PNG" shows that the ending may be in
    // capitals, and 600000 is the last wait accepted.
    const Case cases[] = {
        { "only the picture", editor ({ "--out", "x.png" }), {} },
        { "a size and --measure", editor ({ "--width", "570", "--height", "177", "--measure", "--out", "x.png" }), {}, 570, 177, true },
        { "every step, in order",
          editor ({ "--drag", "10,20:30,-40", "--click", "0,0", "--type", "Hello, W!", "--key", "return",
                    "--wait", "250", "--shot", "a.PNG", "--key", "backspace", "--out", "x.png" }),
          { step (Kind::drag, 10, 20, 30, -40), step (Kind::click), step (Kind::type, 0, 0, 0, 0, 0, "Hello, W!"),
            step (Kind::key, 0, 0, 0, 0, 0, "return"), step (Kind::wait, 0, 0, 0, 0, 250),
            step (Kind::shot, 0, 0, 0, 0, 0, "a.PNG"), step (Kind::key, 0, 0, 0, 0, 0, "backspace") } },
        { "a drag to the left and up", editor ({ "--out", "x.png", "--drag", "5,6:-5,-6" }), { step (Kind::drag, 5, 6, -5, -6) } },
        { "the keys", editor ({ "--out", "x.png", "--key", "escape", "--key", "tab" }),
          { step (Kind::key, 0, 0, 0, 0, 0, "escape"), step (Kind::key, 0, 0, 0, 0, 0, "tab") } },
        { "the longest wait", editor ({ "--out", "x.png", "--wait", "600000" }), { step (Kind::wait, 0, 0, 0, 0, 600000) } },
        { "a space typed", editor ({ "--out", "x.png", "--type", " " }), { step (Kind::type, 0, 0, 0, 0, 0, " ") } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Fresh for each case, so that no step or size from the case before can be mistaken for
        // this one's result.
        HostCommandLine line;
        std::string error;
        // Stops the whole test at the first refused line, with the parser's own message, because
        // the fields checked below mean nothing after a failed parse.
        ASSERT_TRUE (HostCommandLine::parse (c.args, line, error)) << error;
        EXPECT_EQ (line.command, HostCommandLine::Command::editor);
        EXPECT_EQ (line.bundle, "Plug.vst3");
        EXPECT_EQ (line.outPath, "x.png");
        EXPECT_EQ (line.width, c.width);
        EXPECT_EQ (line.height, c.height);
        EXPECT_EQ (line.measure, c.measure);
        // Compares the number of steps, their order and their fields in one go.
        EXPECT_TRUE (line.steps == c.steps);
    }

    // The two input files are checked apart from the table, whose cases have no fields for them.
    // The test creates neither file: parsing only has to hand the paths on as given.
    HostCommandLine line;
    std::string error;
    ASSERT_TRUE (HostCommandLine::parse (editor ({ "--events", "e.txt", "--state-in", "s.bin", "--out", "x.png" }), line, error));
    EXPECT_EQ (line.eventsPath, "e.txt");
    EXPECT_EQ (line.stateInPath, "s.bin");
}

TEST (HostCommandLineEditor, RefusesBadSyntax)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        const char* message; // part of the error
    };
    // A case has one thing wrong and is otherwise complete, mostly with a valid --out, so that the
    // error can only be about the point it names. The first case spells out its arguments because
    // editor() would supply the missing bundle; the --out that follows must not be taken for one.
    // Some cases sit right beside an accepted one: a wait of 600001 against 600000, or a drag that
    // starts at a negative point, where only the move may be negative. "-5" after --wait must be
    // read as its value, not as another option.
    const Case cases[] = {
        { "no bundle", { "editor", "--out", "x.png" }, "editor needs a BUNDLE" },
        { "no --out", editor ({ "--click", "1,1" }), "editor needs --out" },
        { "--out not a PNG", editor ({ "--out", "x.jpg" }), "--out must name a .png file" },
        { "--out given twice", editor ({ "--out", "x.png", "--out", "y.png" }), "--out given twice" },
        { "--out without its file", editor ({ "--out" }), "missing value after --out" },
        { "an unknown option", editor ({ "--out", "x.png", "--scroll", "1" }), "unknown option '--scroll'" },
        { "a render option", editor ({ "--out", "x.png", "--rate", "48000" }), "unknown option '--rate'" },
        { "width without height", editor ({ "--out", "x.png", "--width", "570" }), "--width and --height go together" },
        { "a width of 0", editor ({ "--out", "x.png", "--width", "0", "--height", "177" }), "--width must be" },
        { "a height with units", editor ({ "--out", "x.png", "--width", "570", "--height", "177px" }), "--height must be" },
        { "drag without its move", editor ({ "--out", "x.png", "--drag", "10,20" }), "--drag must be X,Y:DX,DY" },
        { "drag from a negative point", editor ({ "--out", "x.png", "--drag", "-1,20:5,5" }), "--drag must be" },
        { "drag with one coordinate", editor ({ "--out", "x.png", "--drag", "10:5,5" }), "--drag must be" },
        { "drag with a fraction", editor ({ "--out", "x.png", "--drag", "10,20:5.5,5" }), "--drag must be" },
        { "click with spaces", editor ({ "--out", "x.png", "--click", "10, 20" }), "--click must be X,Y" },
        { "click at a negative point", editor ({ "--out", "x.png", "--click", "10,-2" }), "--click must be X,Y" },
        { "click with three numbers", editor ({ "--out", "x.png", "--click", "1,2,3" }), "--click must be X,Y" },
        { "an empty text", editor ({ "--out", "x.png", "--type", "" }), "--type needs a text of printable ASCII" },
        { "a text with a newline", editor ({ "--out", "x.png", "--type", "a\nb" }), "--type needs a text of printable ASCII" },
        { "a text beyond ASCII", editor ({ "--out", "x.png", "--type", "caf\xc3\xa9" }), "--type needs a text of printable ASCII" },
        { "an unknown key", editor ({ "--out", "x.png", "--key", "enter" }), "--key must be return, escape, tab or backspace" },
        { "a key in capitals", editor ({ "--out", "x.png", "--key", "Return" }), "--key must be" },
        { "a negative wait", editor ({ "--out", "x.png", "--wait", "-5" }), "--wait must be" },
        { "a wait too long", editor ({ "--out", "x.png", "--wait", "600001" }), "--wait must be" },
        { "a shot not a PNG", editor ({ "--out", "x.png", "--shot", "a.bmp" }), "--shot must name a .png file" },
        { "a step without its value", editor ({ "--out", "x.png", "--wait" }), "missing value after --wait" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostCommandLine line;
        std::string error;
        EXPECT_FALSE (HostCommandLine::parse (c.args, line, error));
        // Refusal alone isn't enough, since a line could be turned down for another reason.
        // Searching for a part of the message ties it to the right one, while short parts such as
        // "--wait must be" leave the rest of the wording free to change.
        EXPECT_NE (error.find (c.message), std::string::npos) << error;
    }
}
