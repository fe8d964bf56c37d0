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
    options = {};
    bool haveFonts = false, haveOut = false;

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
                                                          { "--out", haveOut, options.outputFolder } },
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

} // namespace VontaPMArt
