// vonta-host refuses what it cannot use with a message and a non-zero exit,
// never a crash, and writes no output file then.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace
{
    // Expected when the command line, an events or state file, or an output path is refused. A
    // parameter index beyond the plug-in's range counts here too, although the plug-in has to be
    // asked for its range first.
    constexpr int badInput = 2;
    // Expected when the bundle cannot be found or loaded, gives no factory, or holds a plug-in
    // that refuses the state handed to it.
    constexpr int pluginFailure = 1;

    // Prepares a folder of unusable inputs that the host is then run in, so the cases can name
    // files by relative path. GoogleTest builds a new fixture object for each test, so SetUp fills
    // the folder again each time.
    class HostErrors : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder.write ("events.txt", "10 on 60 100\n");
            folder.write ("bad-events.txt", "10 on 60 100\n20 on 61\n");
            // 128 is one above the highest MIDI note, 127.
            folder.write ("huge-note.txt", "10 on 128 100\n");
            folder.write ("plain.vst3", "not a bundle");
            // The file exists and can be read, so the refusal comes from the plug-in and the exit
            // code is pluginFailure; a missing state file gives badInput.
            folder.write ("empty-state.bin", juce::String());
            folder.file ("Empty.vst3").createDirectory();
            folder.file ("Folder.wav").createDirectory();
            folder.file ("Nested").createDirectory();
            // Nothing ever opens this FIFO for writing, so a host that simply opened it to read
            // would hang. A fatal failure here also keeps the test body from running.
            ASSERT_EQ (mkfifo (folder.file ("fifo").getFullPathName().toRawUTF8(), 0600), 0);

            const juce::String arch = "Contents/" + HostTest::machineFolderName() + "/";
            // Folder and object names match the bundle's, so the lookup succeeds and the failure
            // comes from loading the text as a library.
            folder.write ("Garbage.vst3/" + arch + "Garbage.so", "this is text, not an ELF object");
            // The object's name does not match the bundle's, so the expected message is the same
            // as for a bundle with nothing in it.
            folder.write ("Wrong.vst3/" + arch + "Other.so", "named for another bundle");
            copy (VONTA_HOST_NOT_A_MODULE, "NoFactory.vst3/" + arch + "NoFactory.so");
            copy (VONTA_HOST_NULL_FACTORY, "NullFactory.vst3/" + arch + "NullFactory.so");
        }

        // Places a built library inside a bundle, creating the bundle's folders first. The
        // assertion returns only from this helper, so SetUp goes on to its next line, but
        // GoogleTest still skips the test body after the fatal failure.
        void copy (const char* from, const juce::String& to)
        {
            const juce::File target = folder.file (to);
            target.getParentDirectory().createDirectory();
            ASSERT_TRUE (juce::File (from).copyFileTo (target)) << from;
        }

        HostTest::TempFolder folder;
    };
}

TEST_F (HostErrors, RefusesBadInputWithoutCrashing)
{
    // A full path, because the host runs in the temporary folder and a relative one would be
    // looked up there.
    const std::string fixture = HostTest::fixtureBundle().getFullPathName().toStdString();
    auto render = [&] (const std::string& bundle, std::vector<std::string> extra)
    {
        std::vector<std::string> args { "render", bundle };
        args.insert (args.end(), extra.begin(), extra.end());
        return args;
    };
    // A complete set of valid options. Each helper below works on a copy and changes one thing, so
    // the message a case expects can be traced to that one change.
    const std::vector<std::string> good { "--rate", "48000", "--blocks", "512", "--frames", "1000",
                                          "--events", "events.txt", "--out", "out.wav" };
    // Appends, so the extra arguments come last: with ({ "--param" }) ends the command line at the
    // option and leaves it without a value.
    auto with = [&] (std::vector<std::string> extra)
    {
        std::vector<std::string> args = good;
        args.insert (args.end(), extra.begin(), extra.end());
        return args;
    };
    // Overwrites the argument after the option; the bound i + 1 keeps that write inside the
    // vector. An option that is not in the list leaves the copy unchanged, and the case would then
    // test valid input.
    auto replacing = [&] (const std::string& option, const std::string& value)
    {
        std::vector<std::string> args = good;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == option)
                args[i + 1] = value;
        return args;
    };
    // Drops an option and its value: for "--rate" at index 0, the inner increment moves to 1 and
    // the loop's own to 2, so copying resumes at "--blocks".
    auto without = [&] (const std::string& option)
    {
        std::vector<std::string> args;
        for (size_t i = 0; i < good.size(); ++i)
        {
            if (good[i] == option)
                ++i;
            else
                args.push_back (good[i]);
        }
        return args;
    };

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message; // part of the message on the error stream
    };
    // Messages are matched by fragment, so leaving out the rate, the events or the output can
    // share one expectation. Parameter 2083 is the first index past the fixture's last, 2082; if
    // the fixture gains or loses parameters, that row has to change with it.
    const Case cases[] = {
        // The command line
        { "no command", {}, badInput, "no command given" },
        { "unknown command", { "play", fixture }, badInput, "unknown command 'play'" },
        { "info without a bundle", { "info" }, badInput, "info needs a BUNDLE" },
        { "info with more", { "info", fixture, "--rate", "48000" }, badInput, "info takes only a BUNDLE" },
        { "render without a bundle", { "render", "--rate", "48000" }, badInput, "render needs a BUNDLE" },
        { "unknown option", render (fixture, with ({ "--loud", "1" })), badInput, "unknown option '--loud'" },
        { "option without its value", render (fixture, with ({ "--param" })), badInput, "missing value after --param" },
        { "no rate", render (fixture, without ("--rate")), badInput, "render needs --rate" },
        { "no events", render (fixture, without ("--events")), badInput, "render needs --rate" },
        { "no output", render (fixture, without ("--out")), badInput, "render needs --rate" },
        { "rate not a number", render (fixture, replacing ("--rate", "fast")), badInput, "--rate must be" },
        { "rate out of range", render (fixture, replacing ("--rate", "1000")), badInput, "--rate must be" },
        { "no block above 0", render (fixture, replacing ("--blocks", "0,0")), badInput, "--blocks:" },
        { "block not a number", render (fixture, replacing ("--blocks", "512,x")), badInput, "--blocks:" },
        { "negative frames", render (fixture, replacing ("--frames", "-5")), badInput, "--frames must be" },
        { "frames with units", render (fixture, replacing ("--frames", "10s")), badInput, "--frames must be" },
        { "parameter without a value", render (fixture, with ({ "--param", "0" })), badInput, "--param:" },
        { "parameter value above 1", render (fixture, with ({ "--param", "0=1.5" })), badInput, "--param:" },
        { "parameter value not finite", render (fixture, with ({ "--param", "0=nan" })), badInput, "--param:" },
        { "negative parameter index", render (fixture, with ({ "--param", "-1=0.5" })), badInput, "--param:" },
        { "parameter the plug-in lacks", render (fixture, with ({ "--param", "2083=0.5" })), badInput,
          "no host parameter 2083 (its parameters are 0 to 2082)" },
        // Input and output files
        { "missing events file", render (fixture, replacing ("--events", "none.txt")), badInput, "cannot read events file 'none.txt'" },
        { "events file is a folder", render (fixture, replacing ("--events", "Nested")), badInput, "cannot read events file" },
        // A FIFO would block the reader until someone writes to it.
        { "events file is a FIFO", render (fixture, replacing ("--events", "fifo")), badInput, "'fifo': it is a FIFO, not a regular file" },
        { "state file is a FIFO", render (fixture, with ({ "--state-in", "fifo" })), badInput, "'fifo': it is a FIFO, not a regular file" },
        { "state file is a folder", render (fixture, with ({ "--state-in", "Nested" })), badInput, "'Nested': it is a folder, not a regular file" },
        { "bad events line", render (fixture, replacing ("--events", "bad-events.txt")), badInput, "bad-events.txt: line 2:" },
        { "note out of range", render (fixture, replacing ("--events", "huge-note.txt")), badInput, "huge-note.txt: line 1:" },
        { "missing state file", render (fixture, with ({ "--state-in", "none.bin" })), badInput, "cannot read state file 'none.bin'" },
        { "state the plug-in refuses", render (fixture, with ({ "--state-in", "empty-state.bin" })), pluginFailure,
          "the plug-in refused the state" },
        { "output folder missing", render (fixture, replacing ("--out", "no/such/out.wav")), badInput, "no such folder" },
        { "output is a folder", render (fixture, replacing ("--out", "Folder.wav")), badInput, "is a folder" },
        { "state written into a missing folder", render (fixture, with ({ "--state-out", "no/such/state.bin" })), badInput,
          "cannot write state file" },
        // Bundles
        { "missing bundle", { "info", "missing.vst3" }, pluginFailure, "no such bundle" },
        { "missing bundle, render", render ("missing.vst3", good), pluginFailure, "no such bundle" },
        { "a file named like a bundle", { "info", "plain.vst3" }, pluginFailure, "on Linux a VST3 module is a folder" },
        { "a folder that is not a bundle", { "info", "Nested" }, pluginFailure, "its name must end in .vst3" },
        { "an empty bundle", { "info", "Empty.vst3" }, pluginFailure, "it holds no Contents/" },
        { "a bundle named for another object", { "info", "Wrong.vst3" }, pluginFailure, "it holds no Contents/" },
        { "an object that is no shared library", { "info", "Garbage.vst3" }, pluginFailure, "cannot load" },
        { "a shared library without a factory", { "info", "NoFactory.vst3" }, pluginFailure, "exports no GetPluginFactory" },
        { "a factory function that gives none", render ("NullFactory.vst3", good), pluginFailure,
          "GetPluginFactory returned no factory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the output of an earlier case, so the checks at the end of the loop speak only
        // for the current run.
        folder.file ("out.wav").deleteFile();
        const auto run = HostTest::runHost (c.args, folder.get());
        // An assertion rather than an expectation: after a crash there is no exit code to compare,
        // and the remaining cases are not run.
        ASSERT_TRUE (run.exited) << "killed by signal " << run.signal;
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message has to open with the program's name.
        EXPECT_EQ (run.err.rfind ("vonta-host: ", 0), 0u) << run.err;
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        EXPECT_FALSE (folder.file ("out.wav").exists());
        // A refused run must not leave a partly written file behind under this name either.
        EXPECT_FALSE (folder.file ("out.wav.partial").exists());
    }
}

// The second command line has no BUNDLE, which is otherwise an error, so it also checks that -h
// takes precedence. The usage text belongs on the output stream, with the error stream left empty.
TEST_F (HostErrors, HelpIsNotAnError)
{
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--help" },
                                                  std::vector<std::string> { "render", "-h" } })
    {
        const auto run = HostTest::runHost (args, folder.get());
        ASSERT_TRUE (run.exited);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.out.rfind ("usage: vonta-host info BUNDLE", 0), 0u) << run.out;
        EXPECT_EQ (run.err, "");
    }
}

// Every program refuses a command line that is not text, and a working folder
// whose path is not (relative paths are taken from it), before any of it meets
// JUCE's strings, which overrun their buffers on such bytes. Nothing is written.
TEST (ToolCommandLines, AreRefusedWhenNotUtf8)
{
    HostTest::TempFolder folder;
    const std::string root = folder.get().getFullPathName().toStdString();
    // In UTF-8 the byte E0 opens a three-byte sequence; here the name ends right after it, so the
    // path is not valid text.
    const std::string oddFolder = root + "/Voil\xe0";
    // Made with the system call and a plain std::string, so the odd bytes never pass through a
    // juce::String in the test itself.
    ASSERT_EQ (mkdir (oddFolder.c_str(), 0700), 0);

    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        std::string workingFolder;
        const char* message;
    };
    // Arguments are counted without the program name, so the value after "--out" is argument 2. C0
    // AF is a two-byte form of "/" that UTF-8 forbids. That literal is split because the "b" after
    // it is a hex digit and would be read as part of the escape. The last case passes valid
    // arguments, so only its working folder can cause the refusal.
    const Case cases[] = {
        { "a path that is not text", { "--out", "Caf\xe9.png" }, root, "argument 2 is not valid UTF-8 text" },
        { "an option that is not text", { "--\xff\xfe" }, root, "argument 1 is not valid UTF-8 text" },
        { "an overlong slash", { "--out", "a\xc0\xaf" "b.png" }, root, "argument 2 is not valid UTF-8 text" },
        { "a working folder that is not text", { "--out", "x.png" }, oddFolder,
          "the working folder is gone or its path is not valid UTF-8 text" },
    };

    juce::StringArray programs;
    // The list arrives as one string with "|" between the paths; the empty last argument means
    // quote characters get no special treatment.
    programs.addTokens (VONTA_TOOL_PROGRAMS, "|", "");
    for (const auto& program : programs)
    {
        const auto name = juce::File (program).getFileName().toStdString();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (name + ", " + c.what);
            const auto run = HostTest::runProgram (program.toStdString(), c.arguments, c.workingFolder);
            ASSERT_TRUE (run.exited) << "signal " << run.signal;
            EXPECT_EQ (run.exitCode, badInput) << run.err;
            // Compared whole, unlike the fragments above: the error stream must hold this one line
            // and nothing else, starting with the program's own file name.
            EXPECT_EQ (run.err, name + ": " + c.message + "\n");
        }
    }

    // With an error code the iterator's constructor does not throw if the folder cannot be opened;
    // the loop then finds nothing and the comparison below fails, since the odd folder is missing
    // from the list.
    std::error_code ignored;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root, ignored))
        left.push_back (entry.path().lexically_relative (root).native());
    // The walk is recursive, so a file written inside the odd folder would show up here as well as
    // one beside it.
    EXPECT_EQ (left, std::vector<std::string> { "Voil\xe0" }) << "nothing was written";
}
