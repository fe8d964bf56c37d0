#pragma once

#include <juce_graphics/juce_graphics.h>

#include "widgets/VMPlacement.h"

class AssetArchive;

/** How a widget's caption looks: placement, colour, font and height, and an offset
    in the doubled coordinates of the composed background. */
struct VMTextStyle
{
    /** The default caption: 0xff020202 at height 18 in the default font, below. */
    VMTextStyle();
    /** The font is copied and set to fontHeight. */
    VMTextStyle (juce::uint32 colour, float fontHeight, juce::Font font, VMPlacement placement);

    VMPlacement placement = VMPlacement::Bottom;
    juce::uint32 colour = 0xff020202; // ARGB
    // Carried with the style and copied with it; nothing draws with them.
    juce::uint32 extraColours[2] = { 0xff020202, 0xff020202 };
    int extraInts[3] = { 0, 0, 0 };
    float extraFloat = 3.0f;
    juce::Point<float> offset;
    juce::Font font;
    float fontHeight = 18.0f;
};

/** The regular caption: Overpass Regular from the archive at height 24, 0xff4a4a4a,
    below its element, moved by offset. */
VMTextStyle makeRegularTextStyle (AssetArchive& archive, juce::Point<float> offset);

/** The semibold caption: Overpass SemiBold from the archive at height 30, 0xff4a4a4a,
    at the given placement, moved by offset. */
VMTextStyle makeSemiboldTextStyle (AssetArchive& archive, juce::Point<float> offset, VMPlacement placement);
