#include "AssetToolOptions.h"

#include "ToolSupport.h"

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

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
            return true;
        }

        const auto taken = ToolSupport::takePathOption (arguments, i,
                                                        { { "--fonts", haveFonts, options.fontFolder },
                                                          { "--out", haveOut, options.archiveFile },
                                                          { "--png-dir", havePngs, options.pngFolder } },
                                                        error);
        if (taken == ToolSupport::OptionResult::failed)
            return false;
        if (taken == ToolSupport::OptionResult::notThisOption)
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
