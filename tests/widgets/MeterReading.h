#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace widgettest
{
// The colours a meter draws with: circles in the zone colours and unlit grey.
constexpr juce::uint32 circleGreen = 0xff55dd55;
constexpr juce::uint32 circleYellow = 0xffaaee55;
constexpr juce::uint32 circleRed = 0xffff5555;
constexpr juce::uint32 circleOff = 0xff202020;
// And the LED images the tests give it.
constexpr juce::uint32 imageGreen = 0xff00a000;
constexpr juce::uint32 imageYellow = 0xffa0a000;
constexpr juce::uint32 imageRed = 0xffa00000;
constexpr juce::uint32 imageOff = 0xff303030;

/** One character per LED of a meter painted into image at (left, top): G, Y, R for
    lit circles, '.' for unlit ones, g, y, r, o for the images, ' ' for nothing and
    '?' for anything else. LED i is read at the middle of the square of side size
    that the meter's layout puts it in: from the left (horizontal) or from the
    bottom, count LEDs spread over length pixels. */
inline std::string readLeds (const juce::Image& image, int left, int top, bool horizontal, int length,
                             float size, int count)
{
    std::string row;
    const float spacing = (length - size) / (float) (count - 1);

    for (int i = 0; i < count; ++i)
    {
        const float along = horizontal ? i * spacing : (float) length - i * spacing - size;
        const float cx = horizontal ? along + size / 2 : size / 2;
        const float cy = horizontal ? size / 2 : along + size / 2;
        const auto argb = image.getPixelAt (left + (int) std::floor (cx), top + (int) std::floor (cy)).getARGB();

        switch (argb)
        {
            case circleGreen:  row += 'G'; break;
            case circleYellow: row += 'Y'; break;
            case circleRed:    row += 'R'; break;
            case circleOff:    row += '.'; break;
            case imageGreen:   row += 'g'; break;
            case imageYellow:  row += 'y'; break;
            case imageRed:     row += 'r'; break;
            case imageOff:     row += 'o'; break;
            case 0:            row += ' '; break;
            default:           row += '?'; break;
        }
    }

    return row;
}

/** A row written as runs: leds ({ { 21, 'G' }, { 9, '.' } }). */
inline std::string leds (std::initializer_list<std::pair<int, char>> runs)
{
    std::string row;

    for (const auto& run : runs)
        row.append ((size_t) run.first, run.second);

    return row;
}
} // namespace widgettest
