#pragma once

#include "ArtFonts.h"

namespace VontaAssets
{

// The panel's static pictures: background, title, maker's logo, the tab behind
// the preset bar, the nine-slice sources of the XY pad's plate and of the value
// tooltip, the tooltip's arrow and the bracket that groups the EQ knobs.
namespace PanelArt
{
    // 2048 x 670: the large layout's content at twice its size. The small
    // layout stretches it, so it carries nothing tied to a control's position.
    juce::Image drawBackground();

    // "VONTA" over the band above the XY pad, its left edge on the pad's.
    juce::Image drawTitle (const ArtFonts& fonts);

    // "VELLMARCK", on one line with the version text in the bottom right.
    juce::Image drawLogo (const ArtFonts& fonts);

    // The tab behind the preset bar at the content's top right.
    juce::Image drawPresetCorner();

    // The XY pad's plate: a 72 x 72 source cut into thirds, drawn into the
    // doubled background, so its corners show as 12 x 12 on screen.
    juce::Image drawPanelSlices();

    // The tooltip box: cut into thirds like the plate but drawn at its own pixel
    // size into the 36-pixel high tooltip, so it is made at screen size.
    juce::Image drawTooltipSlices();

    // The tooltip's arrow, drawn at half size at the box's bottom centre.
    juce::Image drawTooltipArrow();

    // The bracket over the three EQ knobs of the large layout, its top at the
    // middle of the "EQ" caption's letters.
    juce::Image drawEqLines (const ArtFonts& fonts);
}

} // namespace VontaAssets
