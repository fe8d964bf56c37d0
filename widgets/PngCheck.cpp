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

        for (std::size_t position = sizeof (signature);;)
        {
            if (size - position < 12)
                return false; // cut short before IEND

            const std::uint32_t length = bigEndian (bytes + position);
            const std::uint8_t* type = bytes + position + 4;
            const std::uint8_t* body = bytes + position + 8;
            if (length > maximumChunkLength || size - position - 12 < length)
                return false;
            for (int i = 0; i < 4; ++i)
                if (! isLetter (type[i]))
                    return false;
            const auto crc = (std::uint32_t) crc32 (crc32 (0L, Z_NULL, 0), type, 4 + length);
            if (crc != bigEndian (body + length))
                return false;

            const bool first = position == sizeof (signature);
            position += 12 + (std::size_t) length;

            if (first != isType (type, "IHDR"))
                return false;
            if (first)
            {
                if (length != 13)
                    return false;
                const std::uint32_t width = bigEndian (body), height = bigEndian (body + 4);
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

    // The library's errors come back here through longjmp: nothing in this frame
    // or below it may need a destructor, and the row lives in the caller's frame.
    bool readEveryRow (png_structp png, png_infop info, Source& source, std::vector<png_byte>& row)
    {
        if (setjmp (source.failed) != 0)
            return false;

        png_set_user_limits (png, maximumSide, maximumSide);
        png_set_read_fn (png, &source, readFromSource);
        png_read_info (png, info);

        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
        if (bitDepth == 16)
            png_set_strip_16 (png);
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_expand (png);
        if (bitDepth < 8)
            png_set_expand (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        if (png_get_valid (png, info, PNG_INFO_tRNS))
            png_set_expand (png);
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

        const int passes = png_set_interlace_handling (png);
        png_read_update_info (png, info);
        row.resize (png_get_rowbytes (png, info));
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row (png, row.data(), nullptr);
        png_read_end (png, info);
        return true;
    }

    // Decodes the whole image with the library set up as the framework's decoder
    // sets it up, every row into one scratch row.
    bool decodesCompletely (const std::uint8_t* bytes, std::size_t size)
    {
        Source source { bytes, size, 0, {} };
        png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &source, fail, ignoreWarning);
        if (png == nullptr)
            return false;
        png_infop info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return false;
        }

        std::vector<png_byte> row;
        const bool decoded = readEveryRow (png, info, source, row);
        png_destroy_read_struct (&png, &info, nullptr);
        return decoded;
    }
} // namespace

bool isDecodablePng (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return bytes != nullptr && hasSoundChunks (bytes, size) && decodesCompletely (bytes, size);
}

} // namespace PngCheck
