// vonta-gallery's command line, as parsed.

#include "GalleryOptions.h"

#include <gtest/gtest.h>

using VontaGallery::GalleryOptions;

TEST (GalleryOptions, ParsesWhatItIsGivenAndRefusesTheRest)
{
    struct Case
    {
        juce::StringArray arguments;
        bool ok;
        bool archiveGiven;
        const char* error; // part of the message
    };
    // An option name directly after --archive counts as a missing path: in { "--archive", "--out",
    // "g.png" } the text --out is not taken as the archive's name.
    const Case cases[] = {
        { { "--out", "g.png" }, true, false, "" },
        { { "--archive", "a.vma", "--out", "g.png" }, true, true, "" },
        { { "--out", "g.png", "--archive", "a.vma" }, true, true, "" },
        { {}, false, false, "--out is required" },
        { { "--archive", "a.vma" }, false, true, "--out is required" },
        { { "--out" }, false, false, "--out needs a path" },
        { { "--out", "" }, false, false, "--out needs a path" },
        { { "--archive", "--out", "g.png" }, false, false, "--archive needs a path" },
        { { "--out", "g.png", "--out", "h.png" }, false, false, "--out given twice" },
        { { "--archive", "a", "--archive", "b", "--out", "g.png" }, false, true, "--archive given twice" },
        { { "--out", "g.png", "extra" }, false, false, "unknown argument: extra" },
        { { "--out", "g.png", "--arch", "a.vma" }, false, false, "unknown argument: --arch" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        // Each row starts with fresh options and an empty message, so nothing set by an earlier
        // row can satisfy a later one.
        GalleryOptions options;
        juce::String error;
        EXPECT_EQ (VontaGallery::parseGalleryArguments (c.arguments, options, error), c.ok);
        EXPECT_TRUE (error.contains (c.error)) << error;
        // Refused rows are not held to their archiveGiven column.
        if (c.ok)
            EXPECT_EQ (options.archiveGiven, c.archiveGiven);
        EXPECT_FALSE (options.showHelp);
    }

    GalleryOptions options;
    juce::String error;
    // A relative path is resolved against the current working directory, while an absolute one is
    // kept as it stands.
    ASSERT_TRUE (VontaGallery::parseGalleryArguments ({ "--archive", "art/a.vma", "--out", "/abs/g.png" }, options, error));
    EXPECT_EQ (options.archiveFile, juce::File::getCurrentWorkingDirectory().getChildFile ("art/a.vma"));
    EXPECT_EQ (options.outputFile, juce::File ("/abs/g.png"));

    // Help is accepted alone, although any other command line without --out is refused.
    for (const char* help : { "--help", "-h" })
    {
        ASSERT_TRUE (VontaGallery::parseGalleryArguments ({ help }, options, error));
        EXPECT_TRUE (options.showHelp);
    }
}

TEST (GalleryOptions, TheDefaultArchiveIsTheBuildsBesideTheToolsFolder)
{
    // The default is worked out from the program's own path: its folder is tools, and the archive
    // lies in that folder's parent, /b/build.
    EXPECT_EQ (VontaGallery::defaultArchiveFor (juce::File ("/b/build/tools/vonta-gallery")),
               juce::File ("/b/build/Assets.vma"));
    // The build's own layout: the program in build/tools, the archive in build.
    EXPECT_EQ (VontaGallery::defaultArchiveFor (juce::File (VONTA_GALLERY_TOOL)), juce::File (VONTA_BUILT_ARCHIVE));
}
