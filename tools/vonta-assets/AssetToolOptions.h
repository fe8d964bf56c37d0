#pragma once

#include <juce_core/juce_core.h>

namespace VontaAssets
{

// What one run of vonta-assets is asked to do.
struct AssetToolOptions
{
    juce::File fontFolder;  // holds the Overpass .ttf files the setup fetched
    juce::File archiveFile; // the Assets.vma to write
    juce::File pngFolder;   // optional: every image also as a PNG file, for review
    bool showHelp = false;
};

// Parses the arguments after the program name. False, with a message, for an
// unknown or repeated option, an option without its value, or a missing
// --fonts or --out. Relative paths are taken from the working folder.
bool parseAssetToolArguments (const juce::StringArray& arguments, AssetToolOptions& options, juce::String& error);

juce::String assetToolUsage();

} // namespace VontaAssets
