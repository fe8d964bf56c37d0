#include "AssetToolOptions.h"

namespace VontaAssets
{

juce::String assetToolUsage()
{
    return "usage: vonta-assets --fonts DIR --out FILE.vma [--png-dir DIR]\n"
           "  --fonts DIR     folder with Overpass_400Regular.ttf, Overpass_600SemiBold.ttf\n"
           "                  and OverpassMono_600SemiBold.ttf\n"
           "  --out FILE.vma  the asset archive to write\n"
           "  --png-dir DIR   also write every image there as a PNG file\n";
}

bool parseAssetToolArguments (const juce::StringArray& arguments, AssetToolOptions& options, juce::String& error)
{
    options = {};
    bool haveFonts = false, haveOut = false, havePngs = false;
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
        PathOption pathOptions[] = { { "--fonts", haveFonts, options.fontFolder },
                                     { "--out", haveOut, options.archiveFile },
                                     { "--png-dir", havePngs, options.pngFolder } };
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

    if (! haveFonts || ! haveOut)
    {
        error = ! haveFonts ? "--fonts is required" : "--out is required";
        return false;
    }
    return true;
}

} // namespace VontaAssets
