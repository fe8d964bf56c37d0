#include "GalleryOptions.h"

namespace VontaGallery
{

juce::String galleryUsage()
{
    return "usage: vonta-gallery [--archive FILE.vma] --out FILE.png\n"
           "  --archive FILE.vma  the asset archive to draw from; by default the build's\n"
           "                      Assets.vma in the folder above the program's own\n"
           "                      (build/Assets.vma for build/tools/vonta-gallery).\n"
           "                      An archive that cannot be read, or holds none of the\n"
           "                      art, is drawn with the widgets' fallbacks.\n"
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
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
            return true;
        }

        struct PathOption { const char* flag; bool& seen; juce::File& target; };
        PathOption pathOptions[] = { { "--archive", options.archiveGiven, options.archiveFile },
                                     { "--out", haveOut, options.outputFile } };
        bool matched = false;
        for (auto& o : pathOptions)
        {
            if (arg != o.flag)
                continue;
            matched = true;
            if (o.seen)
            {
                error = juce::String (o.flag) + " given twice";
                return false;
            }
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() || arguments[i + 1].startsWith ("--"))
            {
                error = juce::String (o.flag) + " needs a path";
                return false;
            }
            o.seen = true;
            o.target = cwd.getChildFile (arguments[++i]);
        }
        if (! matched)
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
