/*
 * Decodes a PNG held in memory with libpng and reports its pixel layout and palette. read() checks
 * the signature, gives libpng a cursor over the bytes and copies the header fields before it
 * decodes the rows. A libpng error jumps back to the setjmp in read(), which frees the reader and
 * returns a default header, so callers check valid first.
 */
#pragma once

#include <png.h>

#include <cstddef>
#include <vector>

// What libpng itself reads from a PNG: the pixel layout and the palette from
// its header, once every row has decoded; beside what JUCE makes of it.
struct PngHeader
{
    bool valid = false; // libpng read the header and every row
    unsigned width = 0, height = 0;
    int bitDepth = 0, colourType = -1;
    bool hasTransparencyChunk = false;
    std::vector<png_color> palette;

    static PngHeader read (const void* data, size_t size)
    {
        PngHeader header;
        // The size is tested first because the comparison reads 8 bytes.
        if (size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
            return header;

        auto* reader = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = reader != nullptr ? png_create_info_struct (reader) : nullptr;
        if (info == nullptr)
        {
            // Reached when either create call failed; libpng ignores a null reader.
            png_destroy_read_struct (&reader, nullptr, nullptr);
            return header;
        }

        // Whatever libpng refuses, header or rows, comes back as an invalid header.
        Source source { static_cast<const png_byte*> (data), size, 0 };
        std::vector<png_byte> row;
        if (setjmp (png_jmpbuf (reader)))
        {
            png_destroy_read_struct (&reader, &info, nullptr);
            // Some fields of header may be filled by now, so a fresh one is returned.
            return PngHeader();
        }
        png_set_read_fn (reader, &source, readFromSource);
        png_read_info (reader, info);
        header.width = png_get_image_width (reader, info);
        header.height = png_get_image_height (reader, info);
        header.bitDepth = png_get_bit_depth (reader, info);
        header.colourType = png_get_color_type (reader, info);
        header.hasTransparencyChunk = png_get_valid (reader, info, PNG_INFO_tRNS) != 0;
        // libpng owns these entries and frees them with the reader, hence the copy.
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE (reader, info, &entries, &count) != 0)
            header.palette.assign (entries, entries + count);
        row.resize (png_get_rowbytes (reader, info));
        for (unsigned y = 0; y < header.height; ++y)
            png_read_row (reader, row.data(), nullptr);
        png_read_end (reader, nullptr);
        header.valid = true;
        png_destroy_read_struct (&reader, &info, nullptr);
        return header;
    }

private:
    struct Source
    {
        const png_byte* bytes;
        size_t size, position;
    };

    static void readFromSource (png_structp reader, png_bytep out, png_size_t length)
    {
        auto* source = static_cast<Source*> (png_get_io_ptr (reader));
        // png_error does not return, so the copy below stays within the data.
        if (source->position + length > source->size)
            png_error (reader, "read past the end");
        std::copy (source->bytes + source->position, source->bytes + source->position + length, out);
        source->position += length;
    }
};
