#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VontaAssets
{

// One light style for the whole panel: white knob caps and fader caps with
// blue-grey rims on the product's pale blue, dark grey ink for everything that
// reads, and one warm accent for what the hand is moving.
namespace Palette
{
    inline const juce::Colour panel { 0xFFD3E6F2 };      // the product's background colour
    inline const juce::Colour panelLight { 0xFFDFEEF8 };
    inline const juce::Colour panelDeep { 0xFFC7DCEA };
    inline const juce::Colour plate { 0xFFE6F1F8 };      // raised surfaces: the XY pad, the preset tab
    inline const juce::Colour ink { 0xFF4A4A4A };        // the captions' colour
    inline const juce::Colour steel { 0xFF868A8D };      // the faders' track colour
    inline const juce::Colour cap { 0xFFFAFAFA };
    inline const juce::Colour capEdge { 0xFFE8EEF3 };
    inline const juce::Colour rim { 0xFF9FB3C2 };
    inline const juce::Colour shade { 0xFF1F3A4E };      // tint of every shadow
    inline const juce::Colour accent { 0xFFE2603A };
    inline const juce::Colour ledGreen { 0xFF2FCB57 };
    inline const juce::Colour ledYellow { 0xFFF4C02F };
    inline const juce::Colour ledRed { 0xFFF04438 };
    inline const juce::Colour ledOff { 0xFFB3C7D5 };
}

// A transparent ARGB image drawn by the software renderer, which works without
// a display.
juce::Image makeCanvas (int width, int height);

// The outline of a line of text with its baseline at y = 0, starting at x = 0;
// tracking is extra space between letters as a proportion of the height.
juce::Path textOutline (const juce::Font& font, const juce::String& text, float tracking = 0.0f);

// Cap height of a face as a proportion of the font height, measured on "H".
float capHeightRatio (const juce::Font& font);

// A blurred shadow of the path in the given colour.
void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

// A fine deterministic grain, so large flat areas do not band.
void addGrain (juce::Image& image, int amplitude, juce::int64 seed);

} // namespace VontaAssets
