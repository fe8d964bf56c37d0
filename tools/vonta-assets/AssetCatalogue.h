#pragma once

#include "ArtFonts.h"

#include <vector>

namespace VontaAssets
{

struct ArtImage
{
    juce::String name; // the name the editor asks for
    juce::Image image;
};

// Draws every image the editor and its widgets ask for, each under its archive
// name, at twice the size at which it is shown (the tooltip box excepted: the
// tooltip draws its slices at their own pixel size).
std::vector<ArtImage> drawEditorArt (const ArtFonts& fonts);

} // namespace VontaAssets
