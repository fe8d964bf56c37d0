// vonta-pmart as a program: its arguments, its errors, and that what it draws
// is what the build embedded.

#include "../ToolProcess.h"
#include "EmbeddedArt.h"
#include "PMArtOptions.h"

#include <unistd.h>

#include <gtest/gtest.h>

using VontaPMArt::PMArtOptions;

namespace
{
    // A folder for one test, deleted with its contents when the object goes out of scope, which
    // includes the early return of a failed ASSERT. The process id in the name helps to keep tests
    // running in parallel apart.
    struct TempFolder
    {
        // This only picks a name that is not in use yet; the constructor creates the folder.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("vonta-pmart-tool-" + juce::String (getpid()), "", false);
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
    };

    ToolProcess::Run runTool (const juce::StringArray& arguments)
    {
        return ToolProcess::run (VONTA_PMART_TOOL, arguments, 60000);
    }
}

TEST (PMArtOptions, ParsesWhatItIsGivenAndRefusesTheRest)
{
    struct Case
    {
        juce::StringArray arguments;
        bool ok;
        const char* error; // part of the message
    };
    // With no arguments both options are missing, and the message expected is the one about
    // --fonts. The order of the two options must not matter.
    const Case cases[] = {
        { { "--fonts", "f", "--out", "d" }, true, "" },
        { { "--out", "d", "--fonts", "f" }, true, "" },
        { {}, false, "--fonts is required" },
        { { "--fonts", "f" }, false, "--out is required" },
        { { "--out", "d" }, false, "--fonts is required" },
        { { "--fonts", "f", "--out" }, false, "--out needs a path" },
        { { "--fonts", "f", "--out", "d", "--out", "e" }, false, "--out given twice" },
        { { "--fonts", "f", "--out", "d", "extra" }, false, "unknown argument: extra" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        // Fresh for each case, so that neither a message nor a value carries over from the one
        // before.
        PMArtOptions options;
        juce::String error;
        EXPECT_EQ (VontaPMArt::parsePMArtArguments (c.arguments, options, error), c.ok);
        EXPECT_TRUE (error.contains (c.error)) << error;
        EXPECT_FALSE (options.showHelp);
    }

    PMArtOptions options;
    juce::String error;
    ASSERT_TRUE (VontaPMArt::parsePMArtArguments ({ "--fonts", "/f", "--out", "/tmp/art" }, options, error));
    EXPECT_EQ (options.fontFolder, juce::File ("/f"));
    EXPECT_EQ (options.outputFolder, juce::File ("/tmp/art"));
    // Asking for help succeeds on its own, although neither required option is given.
    ASSERT_TRUE (VontaPMArt::parsePMArtArguments ({ "--help" }, options, error));
    EXPECT_TRUE (options.showHelp);
}

TEST (PMArtTool, WithoutAnOutputFolderItStopsWithUsage)
{
    const auto run = runTool ({ "--fonts", VONTA_FONT_DIR });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("--out is required")) << run.output;
    EXPECT_TRUE (run.output.contains ("usage: vonta-pmart")) << run.output;
}

TEST (PMArtTool, AnUnknownArgumentStopsWithUsage)
{
    // Both required options are present, which leaves the unknown argument as the only reason to
    // stop.
    const auto run = runTool ({ "--fonts", VONTA_FONT_DIR, "--out", "x", "--png" });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("unknown argument: --png")) << run.output;
}

TEST (PMArtTool, AFolderItCannotWriteIntoStopsIt)
{
    // A path under a plain file can never become a folder, whoever runs the test.
    TempFolder temp;
    const auto blocker = temp.folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto target = blocker.getChildFile ("art");

    const auto run = runTool ({ "--fonts", VONTA_FONT_DIR, "--out", target.getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("cannot write into " + target.getFullPathName())) << run.output;
    // The refused run must not leave anything at the target path.
    EXPECT_FALSE (target.exists());
}

TEST (PMArtTool, MissingFontsAreNamed)
{
    TempFolder temp;
    // The new folder is empty, so it stands for a font folder without fonts, while the output path
    // under it can be created. The expected exit code is 1 here, not the 2 of bad arguments and
    // unwritable folders.
    const auto run = runTool ({ "--fonts", temp.folder.getFullPathName(), "--out", temp.folder.getChildFile ("art").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("Overpass_400Regular.ttf")) << run.output;
}

TEST (PMArtTool, DrawsExactlyWhatTheModuleEmbeds)
{
    TempFolder temp;
    const auto out = temp.folder.getChildFile ("art");
    const auto run = runTool ({ "--fonts", VONTA_FONT_DIR, "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("wrote 32 images")) << run.output;

    // Catches a surplus file, which the loop below would miss because it goes by the module's
    // entries.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 32);
    for (const auto& entry : embeddedImages())
    {
        SCOPED_TRACE (entry.id);
        juce::MemoryBlock drawn;
        ASSERT_TRUE (out.getChildFile (juce::String (entry.id) + ".png").loadFileAsData (drawn));
        // Compares the encoded files byte for byte, length included, so the same pixels compressed
        // differently would fail as well.
        EXPECT_TRUE (drawn.matches (entry.data, (size_t) entry.size));
    }
}
