#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VontaPMArt
{

// A PNG of one opaque colour stored as a 1-bit palette image: a palette of
// one entry and every pixel index 0. JUCE writes only RGB and RGBA, so this
// goes through libpng itself. False when libpng fails.
bool encodeOneColourPng (juce::Colour colour, int width, int height, juce::MemoryBlock& png);

} // namespace VontaPMArt
