#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The nine-slice cut shared by the panel plates and the tooltip box. Both keep the
    same nine fields (centreColour, the four edge strips topEdge, leftEdge,
    rightEdge, bottomEdge, the four corners topLeft, topRight, bottomLeft,
    bottomRight) and cornerWidth; these helpers work on any such holder.

    The slices are views into the source image's pixels, so they keep it alive.
*/
namespace nineslice
{
/** Cuts image into the holder's slices: corners of a third of the image each way,
    two-pixel strips through the middle, and the middle pixel's colour. A null image
    gives null slices, a corner width of 0 and a transparent centre. */
template <typename Slices>
void cut (Slices& s, const juce::Image& image)
{
    const int w = image.isValid() ? image.getWidth() : 0;
    const int h = image.isValid() ? image.getHeight() : 0;
    const int cw = w / 3;
    const int ch = h / 3;
    const int mx = w / 2;
    const int my = h / 2;

    s.cornerWidth = (float) cw;

    // The left strip starts one row above the right one; the top and bottom strips
    // share their column.
    s.topLeft     = image.getClippedImage ({ 0,      0,      cw, ch });
    s.leftEdge    = image.getClippedImage ({ 0,      my - 2, cw, 2 });
    s.bottomLeft  = image.getClippedImage ({ 0,      2 * ch, cw, ch });
    s.topEdge     = image.getClippedImage ({ mx - 1, 0,      2,  ch });
    s.bottomEdge  = image.getClippedImage ({ mx - 1, 2 * ch, 2,  ch });
    s.topRight    = image.getClippedImage ({ 2 * cw, 0,      cw, ch });
    s.rightEdge   = image.getClippedImage ({ 2 * cw, my - 1, cw, 2 });
    s.bottomRight = image.getClippedImage ({ 2 * cw, 2 * ch, cw, ch });

    s.centreColour = image.isValid() ? image.getPixelAt (mx, my).getARGB() : 0u;
}

/** Draws the slices into (x, y, w, h): square corners of side cornerWidth, edges
    stretched along the sides, the middle filled with the centre colour. A null
    slice is skipped. An area smaller than two corners leaves the edges and the
    middle out rather than drawing them mirrored. */
template <typename Slices>
void draw (juce::Graphics& g, const Slices& s, float x, float y, float w, float h)
{
    const float a = s.cornerWidth;

    const auto put = [&g] (const juce::Image& slice, float dx, float dy, float dw, float dh)
    {
        if (slice.isValid() && dw > 0 && dh > 0)
            g.drawImage (slice, { dx, dy, dw, dh }, juce::RectanglePlacement::stretchToFit);
    };

    put (s.topLeft,     x,         y,         a,         a);
    put (s.topEdge,     x + a,     y,         w - 2 * a, a);
    put (s.topRight,    x + w - a, y,         a,         a);
    put (s.rightEdge,   x + w - a, y + a,     a,         h - 2 * a);
    put (s.bottomRight, x + w - a, y + h - a, a,         a);
    put (s.bottomEdge,  x + a,     y + h - a, w - 2 * a, a);
    put (s.bottomLeft,  x,         y + h - a, a,         a);
    put (s.leftEdge,    x,         y + a,     a,         h - 2 * a);

    if (w - 2 * a > 0 && h - 2 * a > 0)
    {
        g.setColour (juce::Colour (s.centreColour));
        g.fillRect (juce::Rectangle<float> (x + a, y + a, w - 2 * a, h - 2 * a));
    }
}
} // namespace nineslice
