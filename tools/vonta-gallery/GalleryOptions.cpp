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
    return program.getParentDirectory().getParentDirectory().getChildFile ("Assets.vma");
}

bool parseGalleryArguments (const juce::StringArray& arguments, GalleryOptions& options, juce::String& error)
{
    options = {};
    bool haveOut = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
            return true;
        }

        const auto taken = ToolSupport::takePathOption (arguments, i,
                                                        { { "--archive", options.archiveGiven, options.archiveFile },
                                                          { "--out", haveOut, options.outputFile } },
                                                        error);
        if (taken == ToolSupport::OptionResult::failed)
            return false;
        if (taken == ToolSupport::OptionResult::notThisOption)
        {
            error = "unknown argument: " + arg;
            return false;
        }
    }

    if (! haveOut)
    {
        error = "--out is required";
        return false;
    }
    return true;
}

} // namespace VontaGallery
