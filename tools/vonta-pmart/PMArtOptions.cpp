/*
 * Turns the command line into a PMArtOptions by giving ToolSupport::readPathOptions a table of the
 * path options, and holds the usage text, which has to be kept in step with that table by hand.
 */
#include "PMArtOptions.h"

#include "ToolSupport.h"

namespace VontaPMArt
{

juce::String pmArtUsage()
{
    return "usage: vonta-pmart --fonts DIR --out DIR\n"
           "  --fonts DIR  folder with Overpass_400Regular.ttf, Overpass_600SemiBold.ttf\n"
           "               and OverpassMono_600SemiBold.ttf\n"
           "  --out DIR    folder to write the preset browser's PNG images into\n";
}

bool parsePMArtArguments (const juce::StringArray& arguments, PMArtOptions& options, juce::String& error)
{
    // Clears whatever an earlier parse left in the same struct.
    options = {};
    bool haveFonts = false, haveOut = false;

    return ToolSupport::readPathOptions (arguments,
                                         { { "--fonts", haveFonts, options.fontFolder, true },
                                           { "--out", haveOut, options.outputFolder, true } },
                                         options.showHelp, error);
}

} // namespace VontaPMArt
