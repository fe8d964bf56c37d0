/*
 * Turns the command line into a GalleryOptions and supplies the help text and the fallback archive
 * path.
 */
#include "GalleryOptions.h"

#include "ToolSupport.h"

namespace VontaGallery
{

juce::String galleryUsage()
{
    return "usage: vonta-gallery [--archive FILE.vma] --out FILE.png\n"
           "  --archive FILE.vma  the asset archive to draw from; by default the build's\n"
           "                      Assets.vma in the folder above the program's own\n"
           "                      (build/Assets.vma for build/tools/vonta-gallery).\n"
           "                      An archive that is missing, cannot be read, or holds\n"
           "                      none of the art, is drawn with the widgets' fallbacks;\n"
           "                      a path that is no regular file is refused.\n"
           "  --out FILE.png      the review sheet to write\n";
}

juce::File defaultArchiveFor (const juce::File& program)
{
    // Two steps up from the program: build/tools/vonta-gallery gives build/tools, then build, and
    // so build/Assets.vma. This only forms the path; it does not look whether the file exists.
    return program.getParentDirectory().getParentDirectory().getChildFile ("Assets.vma");
}

bool parseGalleryArguments (const juce::StringArray& arguments, GalleryOptions& options, juce::String& error)
{
    // Cleared first, so a struct used for a second parse keeps nothing from the one before.
    options = {};
    bool haveOut = false;

    // The extra true marks --out as the required option; haveOut matters only during the parse, so
    // it stays local.
    return ToolSupport::readPathOptions (arguments,
                                         { { "--archive", options.archiveGiven, options.archiveFile },
                                           { "--out", haveOut, options.outputFile, true } },
                                         options.showHelp, error);
}

} // namespace VontaGallery
