#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VontaPMArt
{

// The browser's frame: nine 32 x 32 pieces, shown at 16 x 16 in the corners
// and stretched along the edges and in the middle. Together they make a dark
// panel inset from the browser's edges, with a lighter line along its top and
// a soft shadow in the margin that falls further below than beside.
namespace FrameArt
{
    inline constexpr int pieceSize = 32;
    inline constexpr int inset = 22;          // the panel's distance from the outer edge
    inline const juce::Colour panel { 0xff202020 };
    inline const juce::Colour topLine { 0xff343434 };

    enum class Column { left, middle, right };
    enum class Row { top, middle, bottom };

    // The piece in that column and row; the middle one is the panel colour alone.
    juce::Image drawPiece (Column column, Row row);
}

} // namespace VontaPMArt
