#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

/**
    PNG images from outside bytes, decoded exactly as the framework's PNG decoder
    decodes them, but without it.

    The decoder as built here cannot survive damaged data (its error handler
    returns where the PNG library expects it not to, and the process aborts), so
    it never sees asset bytes. The signature, every chunk's length, type and CRC
    up to IEND, the header's values and a size limit are checked first; then the
    same PNG library, set up as the decoder sets it up, decodes the image under
    error handling of its own, and the rows become an image as the decoder makes
    it. Bytes after IEND are ignored, as the decoder ignores them.
*/
namespace PngCheck
{
    // No asset is anywhere near this; a larger image is refused before the
    // decoder allocates its pixels.
    constexpr std::uint32_t maximumSide = 8192;
    constexpr std::uint64_t maximumPixels = 4096ull * 4096ull;

    // The image the framework's PNG decoder gives, pixel for pixel, with its
    // format and its "originalImageHadAlpha" property, for one whole, undamaged
    // PNG; a null image for any other bytes.
    juce::Image decodePng (const void* data, std::size_t size);
}
