#pragma once

#include <juce_core/juce_core.h>

namespace VontaGallery
{

// What one run of vonta-gallery is asked to do.
struct GalleryOptions
{
    juce::File archiveFile;     // the Assets.vma whose art the sheet shows
    bool archiveGiven = false;  // false: the build's archive beside the program
    juce::File outputFile;      // the PNG to write
    bool showHelp = false;
};

// Parses the arguments after the program name. False, with a message, for an
// unknown or repeated option, an option without its value, or a missing --out.
// Relative paths are taken from the working folder.
bool parseGalleryArguments (const juce::StringArray& arguments, GalleryOptions& options, juce::String& error);

// The archive the build writes, found from the program's own place: the program
// lands in build/tools/, the archive in build/.
juce::File defaultArchiveFor (const juce::File& program);

juce::String galleryUsage();

} // namespace VontaGallery
