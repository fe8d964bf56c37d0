/*
 * Describes the tool's command line and hands the parsing to ToolSupport, which fills the options
 * structure through references.
 */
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
    // Clears values from an earlier parse; a leftover pngFolder would otherwise still request PNG
    // files.
    options = {};
    bool haveFonts = false, haveOut = false, havePngs = false;

    // The option without a fourth value is optional, as required defaults to false.
    return ToolSupport::readPathOptions (arguments,
                                         { { "--fonts", haveFonts, options.fontFolder, true },
                                           { "--out", haveOut, options.archiveFile, true },
                                           { "--png-dir", havePngs, options.pngFolder } },
                                         options.showHelp, error);
}

} // namespace VontaAssets
