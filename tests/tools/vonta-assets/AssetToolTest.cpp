// vonta-assets as a program: its arguments, its errors and its output.

#include "../ToolProcess.h"
#include "ArchiveTestReader.h"
#include "AssetToolOptions.h"

#include <gtest/gtest.h>

using VontaAssets::AssetToolOptions;

namespace
{
    // The random name keeps parallel test processes apart, and the destructor also clears up when
    // a failed ASSERT returns from the test early.
    struct TempFolder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vonta-assets-tool-" + juce::Uuid().toString());
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
    };

    ToolProcess::Run runTool (const juce::StringArray& arguments)
    {
        // A tool still running after 60 seconds is killed and reported with exit code -1, which
        // matches none of the codes expected below.
        return ToolProcess::run (VONTA_ASSETS_TOOL, arguments, 60000);
    }

    // The files copied to make a complete font folder, before a case damages one of them.
    const char* const fontFiles[] = { "Overpass_400Regular.ttf", "Overpass_600SemiBold.ttf", "OverpassMono_600SemiBold.ttf" };
}

// Calls the parser directly, without starting the program, so that each refusal can be tied to its
// message.
TEST (AssetToolOptions, ParsesWhatItIsGivenAndRefusesTheRest)
{
    struct Case
    {
        juce::StringArray arguments;
        bool ok;
        const char* error; // part of the message
    };
    // The rows cover options in either order, a missing option, a missing or empty value, a
    // repeated option and stray arguments. In "--fonts --out a.vma" the second option must not be
    // swallowed as the folder's name.
    const Case cases[] = {
        { { "--fonts", "f", "--out", "a.vma" }, true, "" },
        { { "--out", "a.vma", "--fonts", "f", "--png-dir", "p" }, true, "" },
        { {}, false, "--fonts is required" },
        { { "--fonts", "f" }, false, "--out is required" },
        { { "--out", "a.vma" }, false, "--fonts is required" },
        { { "--fonts", "f", "--out" }, false, "--out needs a path" },
        { { "--fonts", "--out", "a.vma" }, false, "--fonts needs a path" },
        { { "--fonts", "f", "--out", "" }, false, "--out needs a path" },
        { { "--fonts", "f", "--fonts", "g", "--out", "a.vma" }, false, "--fonts given twice" },
        { { "--fonts", "f", "--out", "a.vma", "extra" }, false, "unknown argument: extra" },
        { { "--fonts", "f", "--out", "a.vma", "--png" }, false, "unknown argument: --png" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        // Fresh for each row, so nothing parsed earlier can satisfy a required option.
        AssetToolOptions options;
        juce::String error;
        EXPECT_EQ (VontaAssets::parseAssetToolArguments (c.arguments, options, error), c.ok);
        EXPECT_TRUE (error.contains (c.error)) << error;
        EXPECT_FALSE (options.showHelp);
    }

    AssetToolOptions options;
    juce::String error;
    // A relative path is resolved against the working directory and an absolute one is kept. The
    // PNG folder was not given, so it must still equal a default-constructed File.
    ASSERT_TRUE (VontaAssets::parseAssetToolArguments ({ "--fonts", "f", "--out", "/abs/a.vma" }, options, error));
    EXPECT_EQ (options.fontFolder, juce::File::getCurrentWorkingDirectory().getChildFile ("f"));
    EXPECT_EQ (options.archiveFile, juce::File ("/abs/a.vma"));
    EXPECT_EQ (options.pngFolder, juce::File());

    // Help is accepted on its own, although --fonts and --out are otherwise required.
    ASSERT_TRUE (VontaAssets::parseAssetToolArguments ({ "--help" }, options, error));
    EXPECT_TRUE (options.showHelp);
}

// Runs the real program to check that a parse error reaches the user as exit code 2, with both the
// specific message and the usage text.
TEST (AssetTool, BadArgumentsExitWithUsage)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    // The second row supplies both required options, which leaves the unknown one as the reason
    // for the refusal.
    const Case cases[] = {
        { {}, "--fonts is required" },
        { { "--fonts", VONTA_FONT_DIR, "--out", "x.vma", "--bogus" }, "unknown argument: --bogus" },
    };
    for (const auto& c : cases)
    {
        const auto run = runTool (c.arguments);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_TRUE (run.output.contains ("usage: vonta-assets")) << run.output;
    }
}

// Exit code 1 marks a failure in the work itself, as opposed to 2 for bad arguments. Each case
// starts from good fonts and spoils one thing, so the message can be traced to that fault.
TEST (AssetTool, MissingOrBrokenFontsFailAndLeaveTheArchiveAlone)
{
    enum Setup { noFolder, missingMono, emptyRegular, corruptSemibold, truncatedSemibold };
    struct Case
    {
        Setup setup;
        const char* message;
    };
    const Case cases[] = {
        { noFolder, "font folder not found" },
        { missingMono, "missing or unreadable font file: " },
        { emptyRegular, "missing or unreadable font file: " },
        // Bytes FreeType rejects would crash JUCE's typeface loading.
        { corruptSemibold, "not a usable TrueType font: " },
        { truncatedSemibold, "not a usable TrueType font: " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        TempFolder temp;
        const auto fonts = temp.folder.getChildFile ("fonts");
        // For noFolder the path is passed to the tool without ever being created.
        if (c.setup != noFolder)
        {
            ASSERT_TRUE (fonts.createDirectory());
            for (const auto* name : fontFiles)
                ASSERT_TRUE (juce::File (VONTA_FONT_DIR).getChildFile (name).copyFileTo (fonts.getChildFile (name)));
            if (c.setup == missingMono)
                ASSERT_TRUE (fonts.getChildFile ("OverpassMono_600SemiBold.ttf").deleteFile());
            if (c.setup == emptyRegular)
            {
                const auto regular = fonts.getChildFile ("Overpass_400Regular.ttf");
                // Deleting and recreating the file leaves it present but 0 bytes long, which must
                // be reported like a missing one.
                ASSERT_TRUE (regular.deleteFile() && regular.create());
                ASSERT_EQ (regular.getSize(), 0);
            }
            if (c.setup == corruptSemibold)
                ASSERT_TRUE (fonts.getChildFile ("Overpass_600SemiBold.ttf").replaceWithText ("not a font at all"));
            if (c.setup == truncatedSemibold)
            {
                juce::MemoryBlock font;
                ASSERT_TRUE (fonts.getChildFile ("Overpass_600SemiBold.ttf").loadFileAsData (font));
                // Keeps the first 2000 bytes of a real font, so the file begins like a valid one
                // but its later data is gone. The source font must be at least that long, since
                // this many bytes are read from the block.
                ASSERT_TRUE (fonts.getChildFile ("Overpass_600SemiBold.ttf").replaceWithData (font.getData(), 2000));
            }
        }

        const auto archive = temp.folder.getChildFile ("Assets.vma");
        // Marker text stands where the archive would go; finding it unchanged after the run shows
        // that the tool neither emptied nor replaced the file before failing.
        ASSERT_TRUE (archive.replaceWithText ("previous archive"));
        const auto run = runTool ({ "--fonts", fonts.getFullPathName(), "--out", archive.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        // The expected message stops at the colon, so the name of the missing file is checked
        // separately.
        if (c.setup == missingMono)
            EXPECT_TRUE (run.output.contains ("OverpassMono_600SemiBold.ttf")) << run.output;
        EXPECT_EQ (archive.loadFileAsString(), "previous archive");
    }
}

// Compares a fresh archive with the one from the build, then checks the exported PNGs against the
// archive in both directions.
TEST (AssetTool, WritesTheSameArchiveEveryTimeAndThePngsInIt)
{
    TempFolder temp;
    // Neither the out folder nor the png folder exists yet, so the tool has to create both.
    const auto archiveFile = temp.folder.getChildFile ("out/Assets.vma");
    const auto pngFolder = temp.folder.getChildFile ("png");
    const auto run = runTool ({ "--fonts", VONTA_FONT_DIR, "--out", archiveFile.getFullPathName(),
                                "--png-dir", pngFolder.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Drawing is deterministic, so the build's archive is exactly this one.
    juce::MemoryBlock written, built;
    ASSERT_TRUE (archiveFile.loadFileAsData (written));
    ASSERT_TRUE (juce::File (VONTA_BUILT_ARCHIVE).loadFileAsData (built));
    EXPECT_TRUE (written == built);

    const auto index = readArchiveIndex (written);
    // Must hold before entryBytes is used below, because this is where the ranges of the entries
    // are checked.
    ASSERT_TRUE (index.ok) << index.problem;
    int pngs = 0;
    for (const auto& e : index.entries)
    {
        const auto file = pngFolder.getChildFile (e.name);
        // Fonts are stored in the archive but must not be exported to the PNG folder.
        if (e.name.startsWith ("fonts/"))
        {
            EXPECT_FALSE (file.exists()) << e.name;
            continue;
        }
        juce::MemoryBlock png;
        ASSERT_TRUE (file.loadFileAsData (png)) << e.name;
        EXPECT_TRUE (png == entryBytes (written, e)) << e.name;
        ++pngs;
    }
    // The loop has shown that each entry outside fonts/ has its file. Equal counts, searched
    // through subfolders too, show that no PNG was exported that the archive lacks.
    EXPECT_EQ (pngFolder.findChildFiles (juce::File::findFiles, true, "*.png").size(), pngs);
}
