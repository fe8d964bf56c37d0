#pragma once

#include "ArtFonts.h"

#include <vector>

namespace VontaPMArt
{

// One of the preset browser's images, drawn at twice the size it is shown at.
struct PMArtImage
{
    juce::String fileName; // e.g. pm_frame_top_left.png; the embedded name follows it
    juce::Image image;
    bool onePaletteColour = false; // written as a 1-bit palette PNG of its single colour
};

// All 32 images, in the order the browser's frame, captions and buttons use them.
std::vector<PMArtImage> drawPresetBrowserArt (const VontaAssets::ArtFonts& fonts);

// Writes every image into the folder as <fileName>. False, with a message
// naming the file, when the folder cannot be made or a file cannot be written.
bool writePresetBrowserArt (const std::vector<PMArtImage>& art, const juce::File& folder, juce::String& error);

} // namespace VontaPMArt
