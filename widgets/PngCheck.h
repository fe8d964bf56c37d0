#pragma once

#include <cstddef>
#include <cstdint>

/**
    Whether bytes are one whole, undamaged PNG image that the framework's PNG
    decoder can read without failing.

    The decoder as built here cannot survive damaged data (its error handler
    returns where the PNG library expects it not to, and the process aborts), so
    asset bytes are checked completely first: the signature, every chunk's length,
    type and CRC up to IEND, the header's values and a size limit, and then a
    full trial decode by the same PNG library, set up as the decoder sets it up,
    under error handling of its own: every compressed byte is inflated and every
    row filtered, so whatever would fail in the decoder fails here first. Bytes
    after IEND are ignored, as the decoder ignores them.
*/
namespace PngCheck
{
    // No asset is anywhere near this; a larger image is refused before the
    // decoder allocates its pixels.
    constexpr std::uint32_t maximumSide = 8192;
    constexpr std::uint64_t maximumPixels = 4096ull * 4096ull;

    bool isDecodablePng (const void* data, std::size_t size);
}
