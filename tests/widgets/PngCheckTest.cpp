// Damaged and foreign image entries in the asset archive: the decoders must never
// see them, and the editor gets a null image as for a missing entry.

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/PngCheck.h"

using namespace widgettest;

namespace
{
std::uint32_t crc32Of (const std::uint8_t* data, size_t size)
{
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian (Bytes& bytes, size_t position, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[position + (size_t) i] = (std::uint8_t) (value >> (24 - 8 * i));
}

std::uint32_t bigEndianAt (const Bytes& bytes, size_t position)
{
    return ((std::uint32_t) bytes[position] << 24) | ((std::uint32_t) bytes[position + 1] << 16)
         | ((std::uint32_t) bytes[position + 2] << 8) | (std::uint32_t) bytes[position + 3];
}

// Where a chunk of the type starts (its length field).
size_t chunkAt (const Bytes& png, const char* type)
{
    for (size_t position = 8; position + 12 <= png.size(); position += 12 + bigEndianAt (png, position))
        if (std::memcmp (png.data() + position + 4, type, 4) == 0)
            return position;
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

void fixCrc (Bytes& png, size_t chunk)
{
    const auto length = bigEndianAt (png, chunk);
    putBigEndian (png, chunk + 8 + length, crc32Of (png.data() + chunk + 4, 4 + length));
}

// One byte of the first IDAT's data replaced; with the CRC made to match, only
// the compressed stream is damaged.
Bytes withIdatByte (Bytes png, size_t offsetInData, std::uint8_t value, bool fixCrcToo)
{
    const auto idat = chunkAt (png, "IDAT");
    png[idat + 8 + offsetInData] = value;
    if (fixCrcToo)
        fixCrc (png, idat);
    return png;
}

Bytes cutTo (Bytes bytes, size_t length)
{
    bytes.resize (length);
    return bytes;
}

Bytes withSize (Bytes png, std::uint32_t width, std::uint32_t height)
{
    const auto header = chunkAt (png, "IHDR");
    putBigEndian (png, header + 8, width);
    putBigEndian (png, header + 12, height);
    fixCrc (png, header);
    return png;
}

Bytes jpegOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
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
    juce::Random random (7);
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 2)
            image.setPixelAt (x, y, juce::Colour (random.nextInt()).withAlpha ((juce::uint8) random.nextInt (256)));
    return image;
}
} // namespace

TEST (PngCheck, OnlyWholeUndamagedPngEntriesDecode)
{
    const Bytes png = pngOf (artLike());
    ASSERT_GT (png.size(), 200u);

    struct Case
    {
        std::string what;
        Bytes bytes;
    };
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

    std::vector<ArchiveEntry> entries { { "whole.png", png } };
    for (size_t i = 0; i < std::size (damaged); ++i)
        entries.push_back ({ "case" + std::to_string (i), damaged[i].bytes });
    TempFolder folder;
    AssetArchive archive (folder.write ("Assets.vma", makeArchive (entries)));

    const auto whole = loadAssetImage (archive, "whole.png");
    ASSERT_TRUE (whole.isValid());
    EXPECT_EQ (whole.getWidth(), 96);
    EXPECT_TRUE (PngCheck::isDecodablePng (png.data(), png.size()));

    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        const auto& c = damaged[i];
        EXPECT_FALSE (PngCheck::isDecodablePng (c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE (loadAssetImage (archive, ("case" + std::to_string (i)).c_str()).isValid()) << c.what;
    }
}
