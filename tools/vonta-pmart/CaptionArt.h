#pragma once

#include "ArtFonts.h"

namespace VontaPMArt
{

// The small captions over the browser's lists and in the save-as box: light
// grey spaced capitals on a transparent ground, all three in one type size.
namespace CaptionArt
{
    inline const juce::Colour ink { 0xffbbbbbb };
    inline constexpr int height = 14;

    // The text left-aligned in an image of the given width and the caption height.
    juce::Image drawCaption (const VontaAssets::ArtFonts& fonts, const juce::String& text, int width);
}

} // namespace VontaPMArt
