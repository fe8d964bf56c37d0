// vonta-pmart: draws the preset browser's images into a folder, from where
// the build compiles them into the module.

#include "PMArtCatalogue.h"
#include "PMArtOptions.h"
#include "ToolSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    std::string notText;
    if (! ToolSupport::commandLineIsText (argc, argv, notText))
    {
        std::cerr << "vonta-pmart: " << notText << "\n";
        return ToolSupport::badInputExitCode;
    }

    // Fonts and the software renderer need JUCE's GUI side, but no display.
    juce::ScopedJuceInitialiser_GUI gui;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    VontaPMArt::PMArtOptions options;
    juce::String error;
    if (! VontaPMArt::parsePMArtArguments (arguments, options, error))
    {
        std::cerr << "vonta-pmart: " << error << "\n" << VontaPMArt::pmArtUsage();
        return 2;
    }
    if (options.showHelp)
    {
        std::cout << VontaPMArt::pmArtUsage();
        return 0;
    }

    // A folder that cannot take the files is as much a wrong invocation as a
    // missing --out: say so before drawing anything.
    const auto& folder = options.outputFolder;
    if (! folder.createDirectory() || ! folder.isDirectory() || ! folder.hasWriteAccess())
    {
        std::cerr << "vonta-pmart: cannot write into " << folder.getFullPathName() << "\n";
        return 2;
    }

    VontaAssets::ArtFonts fonts;
    bool refusedInput = false;
    if (! fonts.loadFrom (options.fontFolder, error, refusedInput))
    {
        std::cerr << "vonta-pmart: " << error << "\n";
        return refusedInput ? 2 : 1;
    }

    const auto art = VontaPMArt::drawPresetBrowserArt (fonts);
    if (! VontaPMArt::writePresetBrowserArt (art, folder, error))
    {
        std::cerr << "vonta-pmart: " << error << "\n";
        return 2;
    }
    std::cout << "vonta-pmart: wrote " << art.size() << " images into " << folder.getFullPathName() << "\n";
    return 0;
}
