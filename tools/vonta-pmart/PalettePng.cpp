/*
 * Encodes a solid rectangle in memory with libpng, as a palette image with one entry that each
 * pixel points to. The output reaches the caller's block through a write callback, and each
 * failure path frees the libpng structs.
 */
#include "PalettePng.h"

#include <png.h>

#include <vector>

namespace VontaPMArt
{

namespace
{
    void appendToBlock (png_structp png, png_bytep data, png_size_t length)
    {
        static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, length);
    }

    // Given explicitly because libpng's default flush would treat the block as a FILE.
    void flushNothing (png_structp) {}
}

bool encodeOneColourPng (juce::Colour colour, int width, int height, juce::MemoryBlock& png)
{
    png.reset();
    if (width <= 0 || height <= 0)
        return false;

    auto* writer = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer == nullptr)
        return false;
    auto* info = png_create_info_struct (writer);
    if (info == nullptr)
    {
        png_destroy_write_struct (&writer, nullptr);
        return false;
    }

    // One bit a pixel, all index 0: a row is this many zero bytes.
    std::vector<png_byte> row ((size_t) (width + 7) / 8, 0);

    // libpng errors jump back to here. The row buffer is built earlier, so the jump does not skip
    // its destructor, and partial output is dropped.
    if (setjmp (png_jmpbuf (writer)))
    {
        png_destroy_write_struct (&writer, &info);
        png.reset();
        return false;
    }

    png_set_write_fn (writer, &png, appendToBlock, flushNothing);
    png_set_IHDR (writer, info, (png_uint_32) width, (png_uint_32) height, 1, PNG_COLOR_TYPE_PALETTE,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The entry has no alpha, so the colour is written as opaque.
    png_color entry { colour.getRed(), colour.getGreen(), colour.getBlue() };
    png_set_PLTE (writer, info, &entry, 1);
    png_write_info (writer, info);
    for (int y = 0; y < height; ++y)
        png_write_row (writer, row.data());
    png_write_end (writer, info);
    png_destroy_write_struct (&writer, &info);
    return png.getSize() > 0;
}

} // namespace VontaPMArt
