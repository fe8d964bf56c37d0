/*
 * Turns PNG bytes into a JUCE image in three stages: a walk over the chunks, a libpng decode into
 * RGBA rows, and a copy of those rows into the image. The walk must come first, because decodePng
 * then reads the size straight from the header bytes and allocates the pixels from it. libpng
 * errors longjmp back into readWholeImage, so the buffers and the read struct belong to decodePng,
 * which destroys the struct after success and failure alike. A failure at any stage gives a null
 * image.
 */
#include "widgets/PngCheck.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace PngCheck
{
namespace
{
    constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };

    // The PNG library refuses longer chunks outright (its default chunk size limit).
    constexpr std::uint32_t maximumChunkLength = 8000000;

    // Assembled byte by byte, so p needs no alignment and the machine's byte order does not
    // matter: 00 00 01 00 gives 256.
    std::uint32_t bigEndian (const std::uint8_t* p) noexcept
    {
        return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | (std::uint32_t) p[3];
    }

    bool isType (const std::uint8_t* type, const char* name) noexcept
    {
        return std::memcmp (type, name, 4) == 0;
    }

    bool isLetter (std::uint8_t c) noexcept
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    // The header pairs a colour type with a bit depth, and not every pair is legal: a palette
    // image (3) cannot have 16 bits, and RGB (2) cannot have fewer than 8.
    bool isValidDepth (int colourType, int bitDepth) noexcept
    {
        switch (colourType)
        {
            case 0:  return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
            case 3:  return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
            case 2:
            case 4:
            case 6:  return bitDepth == 8 || bitDepth == 16;
            default: return false;
        }
    }

    // The chunk walk: the file is whole and undamaged, and its header is one the
    // decoder can allocate for. What the chunks mean is left to the trial decode.
    bool hasSoundChunks (const std::uint8_t* bytes, std::size_t size) noexcept
    {
        if (size < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
            return false;

        // Each round either returns or advances by at least 12 bytes, so the walk ends. Position
        // stays at or below size, which keeps the unsigned subtractions from wrapping.
        for (std::size_t position = sizeof (signature);;)
        {
            // 12 bytes is the smallest chunk: 4 of length, 4 of type and 4 of CRC around an empty
            // body.
            if (size - position < 12)
                return false; // cut short before IEND

            const std::uint32_t length = bigEndian (bytes + position);
            const std::uint8_t* type = bytes + position + 4;
            const std::uint8_t* body = bytes + position + 8;
            // Subtracting the 12 first avoids adding to an unchecked length. With 40 bytes left, a
            // body may take at most 28.
            if (length > maximumChunkLength || size - position - 12 < length)
                return false;
            for (int i = 0; i < 4; ++i)
                if (! isLetter (type[i]))
                    return false;
            // The CRC covers the type and the body but not the length field, hence 4 + length
            // starting at the type. This may run only after the length check, or it would read
            // beyond the data.
            const auto crc = (std::uint32_t) crc32 (crc32 (0L, Z_NULL, 0), type, 4 + length);
            if (crc != bigEndian (body + length))
                return false;

            const bool first = position == sizeof (signature);
            position += 12 + (std::size_t) length;

            // One comparison enforces two rules: the first chunk has to be IHDR, and no later
            // chunk may be.
            if (first != isType (type, "IHDR"))
                return false;
            if (first)
            {
                if (length != 13)
                    return false;
                const std::uint32_t width = bigEndian (body), height = bigEndian (body + 4);
                // The sides and the area are limited separately: 8192 x 2048 is exactly
                // maximumPixels and passes, while 8192 x 8192 has allowed sides but is refused.
                // The product is taken in 64 bits so that it cannot overflow.
                if (width == 0 || height == 0 || width > maximumSide || height > maximumSide
                    || (std::uint64_t) width * height > maximumPixels
                    || ! isValidDepth (body[9], body[8]) || body[10] != 0 || body[11] != 0 || body[12] > 1)
                    return false;
            }
            if (isType (type, "IEND"))
                return length == 0;
        }
    }

    struct Source
    {
        const std::uint8_t* bytes;
        std::size_t size;
        std::size_t position;
        std::jmp_buf failed;
    };

    // Must not return to libpng. The jump target is filled in by readWholeImage and holds only
    // while that call is running, so libpng calls that can raise an error belong inside it.
    [[noreturn]] void fail (png_structp png, png_const_charp)
    {
        std::longjmp (static_cast<Source*> (png_get_error_ptr (png))->failed, 1);
    }

    void ignoreWarning (png_structp, png_const_charp) {}

    void readFromSource (png_structp png, png_bytep destination, std::size_t length)
    {
        auto* source = static_cast<Source*> (png_get_io_ptr (png));
        if (source->size - source->position < length)
            png_error (png, "read past the end");
        std::memcpy (destination, source->bytes + source->position, length);
        source->position += length;
    }

    // Reads the image with the framework decoder's set-up: 8 bits per sample,
    // palettes and small depths expanded, grey made RGB, then transparency
    // expanded and an opaque alpha added where there is none; hasAlpha tells
    // whether the source had alpha. The library's errors come back here through
    // longjmp: nothing in this frame or below it may need a destructor, and the
    // pixels and rows live in the caller's frame.
    bool readWholeImage (png_structp png, png_infop info, Source& source, png_bytep pixels, png_bytepp rows,
                         png_uint_32 width, png_uint_32 height, bool& hasAlpha)
    {
        if (setjmp (source.failed) != 0)
            return false;

        png_set_user_limits (png, maximumSide, maximumSide);
        png_set_read_fn (png, &source, readFromSource);
        png_read_info (png, info);

        png_uint_32 w = 0, h = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR (png, info, &w, &h, &bitDepth, &colourType, &interlace, nullptr, nullptr);
        // The rows were allocated from the caller's width and height, so libpng has to agree with
        // them before it writes any.
        if (w != width || h != height)
            return false;
        if (bitDepth == 16)
            png_set_strip_16 (png);
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_expand (png);
        if (bitDepth < 8)
            png_set_expand (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        png_bytep transparentAlpha = nullptr;
        png_color_16p transparentColour = nullptr;
        int transparentCount = 0;
        png_get_tRNS (png, info, &transparentAlpha, &transparentCount, &transparentColour);

        if (png_get_valid (png, info, PNG_INFO_tRNS))
            png_set_expand (png);
        // Adds the filler only where no alpha channel exists by now, so every row comes out at 4
        // bytes per pixel, the spacing the row pointers below rely on.
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = pixels + (std::size_t) y * width * 4;
        // Handles the interlace passes itself, which needs all rows in memory at once.
        png_read_image (png, rows);
        png_read_end (png, info);

        // Palette, grey and RGB types lack the alpha bit, so for them a tRNS entry decides. The
        // added opaque alpha does not count.
        hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;
        return true;
    }

    // The framework decoder's conversion of the RGBA rows into an image.
    juce::Image imageFromRows (bool hasAlpha, int width, int height, const png_bytep* rows)
    {
        juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, hasAlpha);
        image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
        // The image may not have the format that was asked for, so the pixel layout below follows
        // what it reports.
        hasAlpha = image.hasAlphaChannel();

        const juce::Image::BitmapData destination (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const std::uint8_t* source = rows[y];
            std::uint8_t* pixel = destination.getLinePointer (y);
            for (int x = 0; x < width; ++x, source += 4, pixel += destination.pixelStride)
            {
                if (hasAlpha)
                {
                    reinterpret_cast<juce::PixelARGB*> (pixel)->setARGB (source[3], source[0], source[1], source[2]);
                    // JUCE keeps ARGB pixels premultiplied, while PNG stores them straight: pure
                    // red at half alpha ends up with red near 128.
                    reinterpret_cast<juce::PixelARGB*> (pixel)->premultiply();
                }
                else
                {
                    reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (0, source[0], source[1], source[2]);
                }
            }
        }
        return image;
    }
} // namespace

juce::Image decodePng (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes == nullptr || ! hasSoundChunks (bytes, size))
        return {};

    // The chunk walk has checked the header's size against the limits.
    const png_uint_32 width = bigEndian (bytes + 16), height = bigEndian (bytes + 20);
    // At the pixel limit this is 16777216 x 4 = 67108864 bytes.
    std::vector<png_byte> pixels ((std::size_t) width * height * 4);
    std::vector<png_bytep> rows (height);

    Source source { bytes, size, 0, {} };
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &source, fail, ignoreWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }

    bool hasAlpha = false;
    const bool decoded = readWholeImage (png, info, source, pixels.data(), rows.data(), width, height, hasAlpha);
    png_destroy_read_struct (&png, &info, nullptr);
    if (! decoded)
        return {};
    return imageFromRows (hasAlpha, (int) width, (int) height, rows.data());
}

} // namespace PngCheck
