#pragma once

#include <juce_core/juce_core.h>

namespace VontaPMArt
{

// What one run of vonta-pmart is asked to do.
struct PMArtOptions
{
    juce::File fontFolder;   // holds the Overpass .ttf files the setup fetched
    juce::File outputFolder; // where the PNG files go
    bool showHelp = false;
};

// Parses the arguments after the program name. False, with a message, for an
// unknown or repeated option, an option without its value, or a missing
// --fonts or --out. Relative paths are taken from the working folder.
bool parsePMArtArguments (const juce::StringArray& arguments, PMArtOptions& options, juce::String& error);

juce::String pmArtUsage();

} // namespace VontaPMArt
