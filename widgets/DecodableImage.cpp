/*
 * Decides whether image bytes can be decoded by decoding them completely and throwing the pixels
 * away. isDecodableImageData picks a decoder from the leading bytes; that decoder pulls its data
 * from memory and overwrites a single row buffer until the image ends. Fatal library errors do not
 * return: the handlers longjmp to the setjmp in the decoder, which frees the library's state and
 * answers false. PNG warnings are ignored, but a JPEG corruption warning also counts as failure,
 * because libjpeg carries on after it.
 */
#include "widgets/DecodableImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
    constexpr unsigned maximumSide = 16384;

    //==========================================================================
    // Everything the PNG read touches after its setjmp lives here, reached through
    // a pointer libpng holds, so a longjmp finds it as it was left.
    struct PngSource
    {
        const png_byte* data;
        size_t size;
        size_t position;
        std::vector<png_byte> row;
    };

    void readPngBytes (png_structp png, png_bytep destination, png_size_t count)
    {
        auto* source = static_cast<PngSource*> (png_get_io_ptr (png));

        // Position never passes size, so the subtraction cannot wrap, whereas position + count
        // could. With 100 bytes and position 96, a request for 8 fails because 4 are left.
        // png_error does not return, so the copy is not reached.
        if (count > source->size - source->position)
            png_error (png, "truncated");

        std::memcpy (destination, source->data + source->position, count);
        source->position += count;
    }

    void onPngError (png_structp png, png_const_charp)
    {
        std::longjmp (png_jmpbuf (png), 1);
    }

    void onPngWarning (png_structp, png_const_charp) {}

    bool isDecodablePng (const void* data, size_t size)
    {
        png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);

        if (png == nullptr)
            return false;

        png_infop info = png_create_info_struct (png);

        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return false;
        }

        PngSource source { static_cast<const png_byte*> (data), size, 0, {} };

        if (setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return false;
        }

        // Everything from here on can raise an error, so it must follow the setjmp. The limits
        // have to be in place before png_read_info, which tests the header's sides against them.
        png_set_read_fn (png, &source, readPngBytes);
        png_set_user_limits (png, maximumSide, maximumSide);
        png_read_info (png, info);
        // Gives 7 passes for an interlaced image and 1 otherwise. It must precede
        // png_read_update_info, after which the row size is final.
        const int passes = png_set_interlace_handling (png);
        png_read_update_info (png, info);

        // Row by row through one buffer: every byte is decoded, little is held.
        source.row.resize (png_get_rowbytes (png, info));
        const auto height = png_get_image_height (png, info);

        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row (png, source.row.data(), nullptr);

        // Reads on through IEND, so a file that breaks off after its last row still fails.
        png_read_end (png, nullptr);
        png_destroy_read_struct (&png, &info, nullptr);
        return true;
    }

    //==========================================================================
    struct JpegErrors
    {
        // Must stay the first member: info->err points at it, and the handlers cast that pointer
        // back to JpegErrors.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
        bool warned;
    };

    void onJpegError (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    // A warning (level -1) means corrupt data the library worked around, such as
    // a stream cut short; JUCE's reader is not to be trusted with it.
    void onJpegMessage (j_common_ptr info, int level)
    {
        if (level < 0)
            reinterpret_cast<JpegErrors*> (info->err)->warned = true;
    }

    void silentJpegOutput (j_common_ptr) {}

    bool isDecodableJpeg (const void* data, size_t size)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = onJpegError;
        errors.manager.emit_message = onJpegMessage;
        errors.manager.output_message = silentJpegOutput;
        errors.warned = false;

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);

        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK
            || info.image_width > maximumSide || info.image_height > maximumSide)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_start_decompress (&info);

        // Freed with the decompressor, also after an error.
        JSAMPARRAY row = (*info.mem->alloc_sarray) (reinterpret_cast<j_common_ptr> (&info), JPOOL_IMAGE,
                                                     info.output_width * (JDIMENSION) info.output_components, 1);

        // The flag may be set before the first row, since jpeg_start_decompress already reads all
        // scans of a multi-scan file.
        while (info.output_scanline < info.output_height && ! errors.warned)
            jpeg_read_scanlines (&info, row, 1);

        // Finishing before all rows are read is an error in libjpeg, so a loop ended by a warning
        // skips it. Finishing can itself warn, which is why the flag is read again below.
        if (! errors.warned)
            jpeg_finish_decompress (&info);

        const bool decoded = ! errors.warned;
        jpeg_destroy_decompress (&info);
        return decoded;
    }
}

bool isDecodableImageData (const void* data, size_t size)
{
    if (data == nullptr || size < 8)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (png_sig_cmp (bytes, 0, 8) == 0)
        return isDecodablePng (data, size);

    if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        return isDecodableJpeg (data, size);

    return false;
}
