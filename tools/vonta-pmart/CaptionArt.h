#pragma once

#include "ArtFonts.h"

#include <vector>

namespace VontaPMArt
{

// The small captions over the browser's lists and in the save-as box: light
// grey spaced capitals on a transparent ground.
namespace CaptionArt
{
    inline const juce::Colour ink { 0xffbbbbbb };
    inline constexpr int height = 14;

    struct Caption
    {
        juce::String text;
        int width; // of its image; the text starts at its left edge
    };

    // One image per caption, all set in one size and spacing: the size the
    // tightest of them allows, at most the design size.
    std::vector<juce::Image> drawCaptions (const VontaAssets::ArtFonts& fonts, const std::vector<Caption>& captions);
}

} // namespace VontaPMArt
