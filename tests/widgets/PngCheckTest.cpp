// Damaged and foreign image entries in the asset archive: the decoders must never
// see them, and the editor gets a null image as for a missing entry.

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/PngCheck.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

using namespace widgettest;

namespace
{
// One byte of the first IDAT's data replaced; with the CRC made to match, only
// the compressed stream is damaged.
Bytes withIdatByte (Bytes png, size_t offsetInData, std::uint8_t value, bool fixCrcToo)
{
    // The test cuts the file 25 bytes after the start of IHDR to keep just the header, which is 4
    // length + 4 type + 13 data + 4 CRC, so chunkAt yields the offset of the length field. Adding
    // 8 to the offset of IDAT therefore skips length and type and lands on the first compressed
    // byte.
    const auto idat = chunkAt (png, "IDAT");
    png[idat + 8 + offsetInData] = value;
    if (fixCrcToo)
        fixCrc (png, idat);
    return png;
}

Bytes jpegOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
    // macros; a failed write is reported and the bytes written so far are still returned.
    EXPECT_TRUE (juce::JPEGImageFormat().writeImageToStream (image, out));
    return toBytes (out.getMemoryBlock());
}

// A GIF claiming a 65535 x 65535 screen and image, with a few bytes of data.
Bytes hugeGif()
{
    Bytes gif = toBytes ("GIF89a");
    const std::uint8_t rest[] = { 0xff, 0xff, 0xff, 0xff, 0x80, 0, 0,    // screen, 2-entry colour table
                                  0, 0, 0, 0xff, 0xff, 0xff,
                                  0x2c, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, // image descriptor
                                  0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };
    gif.insert (gif.end(), std::begin (rest), std::end (rest));
    return gif;
}

// A small, noisy image, so that the compressed data has substance.
juce::Image artLike()
{
    auto image = positionCoded (96, 64);
    // The fixed seed gives the same pixels, and so the same PNG bytes, on every run; the offsets
    // used in the damage cases depend on that.
    juce::Random random (7);
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 2)
            image.setPixelAt (x, y, juce::Colour (random.nextInt()).withAlpha ((juce::uint8) random.nextInt (256)));
    return image;
}
} // namespace

// Puts one whole PNG and a set of broken or foreign files into a single archive, then tries each
// of them twice: straight through decodePng, and by name through loadAssetImage. Both ways have to
// refuse the same files.
TEST (PngCheck, OnlyWholeUndamagedPngEntriesDecode)
{
    const Bytes png = pngOf (artLike());
    // The cases below reach up to 48 bytes past the start of the IDAT chunk, so the file must be
    // big enough for those offsets to fall inside real compressed data.
    ASSERT_GT (png.size(), 200u);

    struct Case
    {
        std::string what;
        Bytes bytes;
    };
    // The cases attack one layer at a time. The cuts go from the last CRC byte down to the bare
    // signature; IEND is 12 bytes long, so cutting 4 removes its CRC and cutting 12 removes the
    // chunk. Using ~ and ^ 1 guarantees that the new byte differs from the old one. Byte 2 is the
    // first after the two-byte zlib header, and the low bits of 0xff there select the reserved
    // deflate block type, so only inflating the data can reveal the damage.
    const Case damaged[] = {
        { "cut by one byte", cutTo (png, png.size() - 1) },
        { "cut by four bytes", cutTo (png, png.size() - 4) },
        { "cut before IEND", cutTo (png, png.size() - 12) },
        { "cut in the middle of IDAT", cutTo (png, chunkAt (png, "IDAT") + 8 + 40) },
        { "cut after the header", cutTo (png, chunkAt (png, "IHDR") + 25) },
        { "the signature alone", cutTo (png, 8) },
        { "a flipped IDAT byte, CRC not fixed", withIdatByte (png, 30, (std::uint8_t) ~png[chunkAt (png, "IDAT") + 8 + 30], false) },
        { "a damaged zlib header, CRC fixed", withIdatByte (png, 0, (std::uint8_t) (png[chunkAt (png, "IDAT") + 8] ^ 1), true) },
        { "an invalid deflate block, CRC fixed", withIdatByte (png, 2, 0xff, true) },
        { "a header of 65535 x 65535", withSize (png, 65535, 65535) },
        { "a header wider than the limit", withSize (png, PngCheck::maximumSide + 1, 1) },
        { "a header of zero width", withSize (png, 0, 64) },
        { "a JPEG", jpegOf (artLike()) },
        { "a JPEG cut short", cutTo (jpegOf (artLike()), 300) },
        { "a GIF of 65535 x 65535", hugeGif() },
    };

    // The undamaged image shares the archive with the broken ones. Were the archive itself
    // unreadable, each damaged entry would look correctly refused; whole.png loading rules that
    // out.
    std::vector<ArchiveEntry> entries { { "whole.png", png } };
    for (size_t i = 0; i < std::size (damaged); ++i)
        entries.push_back ({ "case" + std::to_string (i), damaged[i].bytes });
    TempFolder folder;
    AssetArchive archive (folder.write ("Assets.vma", makeArchive (entries)));

    const auto whole = loadAssetImage (archive, "whole.png");
    ASSERT_TRUE (whole.isValid());
    EXPECT_EQ (whole.getWidth(), 96);
    EXPECT_TRUE (PngCheck::decodePng (png.data(), png.size()).isValid());

    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        const auto& c = damaged[i];
        EXPECT_FALSE (PngCheck::decodePng (c.bytes.data(), c.bytes.size()).isValid()) << c.what;
        // The name has to be built exactly as in the loop that filled the archive, since a
        // misspelt name would also give a null image and the check would prove nothing.
        EXPECT_FALSE (loadAssetImage (archive, ("case" + std::to_string (i)).c_str()).isValid()) << c.what;
    }
}

namespace
{
// A PNG of any kind the format allows, written by the PNG library itself: the
// framework's own writer only ever writes 8-bit RGB or RGBA.
struct PngKind
{
    // Printed with a failure, so that the log names the kind and not just an index.
    const char* what;
    int colourType;
    // Bits per sample, not per pixel: 16-bit RGBA takes 8 bytes a pixel, while 1-bit grey packs 8
    // pixels into one byte.
    int bitDepth;
    bool interlaced;
    bool transparency; // a tRNS chunk: per palette entry, or one transparent colour
};

// libpng calls this repeatedly, with pieces of the file in order. The io pointer is the Bytes
// object handed to png_set_write_fn, which has to outlive the writing.
void appendToBytes (png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*> (png_get_io_ptr (png));
    out->insert (out->end(), data, data + length);
}

// Bytes in memory need no flushing, but a function must still be given: with a null pointer libpng
// falls back to its stdio flush, which would take the Bytes object for a FILE.
void flushNothing (png_structp) {}

Bytes pngOfKind (const PngKind& kind, int width, int height)
{
    Bytes out;
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct (png);
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        ADD_FAILURE() << "the PNG library could not write " << kind.what;
        // The empty result is the caller's sign of failure; the test asserts that the bytes are
        // not empty before it decodes them.
        return {};
    }
    png_set_write_fn (png, &out, appendToBytes, flushNothing);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, kind.bitDepth, kind.colourType,
                  kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);

    // Palette size for the depth: 2, 4, 16 or 256 entries. The cap at 8 keeps the 16-bit kinds
    // from asking for 65536.
    const int levels = 1 << std::min (kind.bitDepth, 8);
    png_color palette[256];
    png_byte paletteAlpha[256];
    // The casts wrap modulo 256. Because 37 and 53 are odd, no two entries share a red or an alpha
    // value, so a wrong index shows up as a wrong colour; entry 1, for example, is (37, 244, 91)
    // with alpha 53.
    for (int i = 0; i < 256; ++i)
    {
        palette[i] = { (png_byte) (i * 37), (png_byte) (255 - i * 11), (png_byte) (i * 91) };
        paletteAlpha[i] = (png_byte) (i * 53);
    }
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_PLTE (png, info, palette, levels);
        if (kind.transparency)
            png_set_tRNS (png, info, paletteAlpha, levels, nullptr);
    }
    else if (kind.transparency)
    {
        // One colour is made transparent instead of a list of alphas. libpng reads gray for grey
        // images and red, green and blue for RGB, so both are filled in; for 8-bit grey the key is
        // 256 - 1 = 255.
        png_color_16 key {};
        key.gray = (png_uint_16) (levels - 1);
        key.red = key.green = key.blue = (png_uint_16) (kind.bitDepth == 16 ? 0x1234 : 0x12);
        png_set_tRNS (png, info, nullptr, 0, &key);
    }
    // Writes the chunks that precede the image data, so header, palette and transparency must be
    // set by now.
    png_write_info (png, info);

    // Every sample varies, and the transparent colour appears.
    const int channels = png_get_channels (png, info);
    // Serves as largest sample and as bit mask. For palette images it also keeps each index inside
    // the palette that was written.
    const int maximum = (1 << kind.bitDepth) - 1;
    std::vector<png_byte> row (png_get_rowbytes (png, info));
    std::vector<png_bytep> rows ((size_t) height);
    // Owns the row bytes that the pointers in rows refer to. The rows are needed together, because
    // an interlaced image is written in several passes over the whole picture.
    std::vector<std::vector<png_byte>> storage ((size_t) height);
    for (int y = 0; y < height; ++y)
    {
        // The packed depths OR their samples into the row, so bits left over from the previous row
        // have to be cleared first.
        std::fill (row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // The unsigned multiplication wraps and scatters neighbouring positions over the
                // range without random state. For x = 1, y = 0, c = 0 at 8 bits, 7 times the
                // constant wraps to 1401181143, shifted right by 7 is 10946727, and masked with
                // 255 gives 167.
                int v = ((x * 7 + y * 13 + c * 29) * 2654435761u >> 7) & maximum;
                if (kind.transparency && kind.colourType != PNG_COLOR_TYPE_PALETTE && x == y)
                    v = c == 0 && kind.colourType == PNG_COLOR_TYPE_GRAY ? maximum : (kind.bitDepth == 16 ? 0x1234 : 0x12);
                const int sample = x * channels + c;
                if (kind.bitDepth == 16)
                {
                    // PNG stores 16-bit samples with the high byte first, so 0x1234 becomes 0x12,
                    // 0x34.
                    row[(size_t) sample * 2] = (png_byte) (v >> 8);
                    row[(size_t) sample * 2 + 1] = (png_byte) v;
                }
                else if (kind.bitDepth == 8)
                    row[(size_t) sample] = (png_byte) v;
                else
                {
                    const int perByte = 8 / kind.bitDepth;
                    // The leftmost sample goes into the highest bits. At 2 bits, sample 5 lands in
                    // byte 5 / 4 = 1 with shift 8 - 2 * (1 + 1) = 4.
                    const int shift = 8 - kind.bitDepth * (1 + sample % perByte);
                    row[(size_t) (sample / perByte)] |= (png_byte) (v << shift);
                }
            }
        storage[(size_t) y] = row;
        rows[(size_t) y] = storage[(size_t) y].data();
    }
    png_write_image (png, rows.data());
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return out;
}
} // namespace

// Uses the framework's own decoder as the reference: the same bytes go through both, and the two
// images must match.
TEST (PngCheck, EveryKindOfPngDecodesAsTheFrameworkDecodesIt)
{
    const PngKind kinds[] = {
        { "grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false },
        { "grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, false, false },
        { "grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, false, false },
        { "grey 8 bits", PNG_COLOR_TYPE_GRAY, 8, false, false },
        { "grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false },
        { "grey 8 bits with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, true },
        { "grey and alpha 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false },
        { "grey and alpha 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false },
        { "RGB 8 bits", PNG_COLOR_TYPE_RGB, 8, false, false },
        { "RGB 16 bits", PNG_COLOR_TYPE_RGB, 16, false, false },
        { "RGB 16 bits with a transparent colour", PNG_COLOR_TYPE_RGB, 16, false, true },
        { "RGBA 8 bits", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false },
        { "RGBA 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false },
        { "palette 1 bit", PNG_COLOR_TYPE_PALETTE, 1, false, false },
        { "palette 2 bits with alpha", PNG_COLOR_TYPE_PALETTE, 2, false, true },
        { "palette 4 bits", PNG_COLOR_TYPE_PALETTE, 4, false, false },
        { "palette 8 bits with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true },
        { "interlaced RGBA 8 bits", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false },
        { "interlaced palette 4 bits with alpha", PNG_COLOR_TYPE_PALETTE, 4, true, true },
        { "interlaced grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, true, false },
    };

    for (const auto& kind : kinds)
    {
        // 37 is no multiple of 8, 4 or 2, so packed rows end in a partly used byte: at 1 bit a row
        // takes 5 bytes and leaves 3 bits unused.
        const Bytes png = pngOfKind (kind, 37, 23);
        ASSERT_FALSE (png.empty()) << kind.what;
        // The false means the stream reads the bytes in place, so png has to stay alive while it
        // decodes.
        juce::MemoryInputStream in (png.data(), png.size(), false);
        const auto theirs = juce::PNGImageFormat().decodeImage (in);
        // Without a valid reference the comparison below would say nothing about decodePng.
        ASSERT_TRUE (theirs.isValid()) << kind.what;
        EXPECT_TRUE (sameImage (PngCheck::decodePng (png.data(), png.size()), theirs)) << kind.what;
    }
}
