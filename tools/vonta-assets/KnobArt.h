#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VontaAssets
{

// The knob images: a rotating white cap ("front") with its pointer at
// 12 o'clock, and the static images under it in the background: the cap's
// shadow and the scale around it. A scale and cap share one square, so the
// scale never reaches into the caption below the knob.
namespace KnobArt
{
    constexpr int numSizes = 4;
    constexpr int numMarks = 6;

    enum Marks
    {
        marksGrid = 0,       // evenly spaced ticks over the travel
        marksRangeTopGrid,   // arc, centre tick and ticks
        marksRangeTop,       // arc and centre tick
        marksRange,          // arc with its two end ticks
        marksTop,            // centre tick only
        marksShadow          // no scale: the cap's shadow alone
    };

    const char* sizeName (int sizeIndex);   // "XS", "S", "M", "L"
    const char* marksName (int marksIndex); // "marks_grid" ... "shadow"

    // Side of the square images in pixels, twice the knob's size on screen:
    // 32, 48, 64 and 80 pixels. The layouts fit those exactly: three S knobs
    // fill the small EQ plate and three M knobs the large one, 8 pixels apart,
    // and the L volume knob shares its bottom edge with the meters.
    int imageSide (int sizeIndex);

    juce::Image drawFront (int sizeIndex);
    juce::Image drawMarks (int sizeIndex, int marksIndex);
}

} // namespace VontaAssets
