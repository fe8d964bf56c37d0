// vonta-assets: draws the editor's images and packs them with the Overpass
// fonts into the asset archive the editor reads.

#include "AssetArchiveBuilder.h"
#include "ToolSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    std::string notText;
    if (! ToolSupport::commandLineIsText (argc, argv, notText))
    {
        std::cerr << "vonta-assets: " << notText << "\n";
        return ToolSupport::badInputExitCode;
    }

    // Fonts and the software renderer need JUCE's GUI side, but no display.
    juce::ScopedJuceInitialiser_GUI gui;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    VontaAssets::AssetToolOptions options;
    juce::String error;
    if (! VontaAssets::parseAssetToolArguments (arguments, options, error))
    {
        std::cerr << "vonta-assets: " << error << "\n" << VontaAssets::assetToolUsage();
        return 2;
    }
    if (options.showHelp)
    {
        std::cout << VontaAssets::assetToolUsage();
        return 0;
    }

    bool refusedInput = false;
    if (! VontaAssets::buildAssetArchive (options, error, refusedInput))
    {
        std::cerr << "vonta-assets: " << error << "\n";
        return refusedInput ? ToolSupport::badInputExitCode : 1;
    }
    std::cout << "vonta-assets: wrote " << options.archiveFile.getFullPathName() << "\n";
    return 0;
}
