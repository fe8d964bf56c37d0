/*
 * Builds the inputs the widget tests feed in and checks the images that come out. Images start
 * from solid, which ninePatch, positionCoded and paintComponent draw over, and pngOf encodes an
 * image to bytes. A damaged PNG is made by finding a chunk, overwriting a field and then renewing
 * the chunk's CRC, in that order. The image checks return a gtest AssertionResult that tells the
 * first difference found.
 */
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace widgettest
{
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("vonta-widgets-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    // Takes along whatever the test left there, not only files made through write.
    folder.deleteRecursively();
}

juce::String TempFolder::write (const juce::String& name, const Bytes& bytes) const
{
    auto f = file (name);
    f.deleteFile();
    f.replaceWithData (bytes.data(), bytes.size());
    return f.getFullPathName();
}

void putU32 (Bytes& bytes, size_t position, std::uint32_t value)
{
    // Grows with zeros only when the value would not fit: 6 bytes with position 4 become 8.
    if (bytes.size() < position + 4)
        bytes.resize (position + 4, 0);

    // Little-endian: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[position + (size_t) i] = (std::uint8_t) (value >> (8 * i));
}

Bytes toBytes (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}

Bytes toBytes (const juce::MemoryBlock& block)
{
    auto* p = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

Bytes pngOf (int width, int height, juce::Colour colour)
{
    return pngOf (solid (width, height, colour));
}

Bytes pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return toBytes (out.getMemoryBlock());
}

std::uint32_t crc32Of (const std::uint8_t* data, size_t size)
{
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // The low bit decides whether the polynomial is applied: 0 - 1 wraps to all ones, 0 - 0
        // masks it out. This is the bit-by-bit form of the CRC-32 that PNG uses.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian (Bytes& bytes, size_t position, std::uint32_t value)
{
    // Unlike putU32 this does not grow the vector, so position + 4 must lie within it.
    for (int i = 0; i < 4; ++i)
        bytes[position + (size_t) i] = (std::uint8_t) (value >> (24 - 8 * i));
}

std::uint32_t bigEndianAt (const Bytes& bytes, size_t position)
{
    // Each byte is widened before the shift; a plain uint8_t would become a signed int, too small
    // for 0x80 << 24.
    return ((std::uint32_t) bytes[position] << 24) | ((std::uint32_t) bytes[position + 1] << 16)
         | ((std::uint32_t) bytes[position + 2] << 8) | (std::uint32_t) bytes[position + 3];
}

size_t chunkAt (const Bytes& png, const char* type)
{
    // Chunks follow the 8-byte signature, each with 4 bytes of length, 4 of type, the data and 4
    // of CRC. IHDR holds 13 data bytes, so the next chunk starts at 8 + 12 + 13 = 33. The bound
    // keeps both the length and the type readable.
    for (size_t position = 8; position + 12 <= png.size(); position += 12 + bigEndianAt (png, position))
        if (std::memcmp (png.data() + position + 4, type, 4) == 0)
            return position;
    ADD_FAILURE() << "no " << type << " chunk";
    // ADD_FAILURE does not stop the test, so the caller carries on with 0, which is no chunk's
    // position.
    return 0;
}

void fixCrc (Bytes& png, size_t chunk)
{
    const auto length = bigEndianAt (png, chunk);
    // The CRC covers type and data but not the length field. For IHDR at 8 that is 17 bytes from
    // 12, with the CRC stored at 29. The length must still be the true one, as it decides where
    // the CRC goes.
    putBigEndian (png, chunk + 8 + length, crc32Of (png.data() + chunk + 4, 4 + length));
}

Bytes cutTo (Bytes bytes, size_t length)
{
    bytes.resize (length);
    return bytes;
}

Bytes withSize (Bytes png, std::uint32_t width, std::uint32_t height)
{
    const auto header = chunkAt (png, "IHDR");
    // Width and height are the first two fields of the IHDR data; the compressed pixels stay as
    // they were.
    putBigEndian (png, header + 8, width);
    putBigEndian (png, header + 12, height);
    fixCrc (png, header);
    return png;
}

::testing::AssertionResult sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.isValid() != b.isValid())
        return ::testing::AssertionFailure() << "one image is null";
    if (! a.isValid())
        return ::testing::AssertionSuccess();
    if (a.getFormat() != b.getFormat() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return ::testing::AssertionFailure() << "format " << (int) a.getFormat() << " vs " << (int) b.getFormat() << ", "
                                             << a.getWidth() << " x " << a.getHeight() << " vs " << b.getWidth() << " x "
                                             << b.getHeight();
    const auto key = "originalImageHadAlpha";
    // The default of -1 lets two images that both lack the property agree.
    if (a.getProperties()->getWithDefault (key, -1) != b.getProperties()->getWithDefault (key, -1))
        return ::testing::AssertionFailure() << "the property " << key << " differs";

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    // Going pixel by pixel leaves out any padding at the end of a line.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (std::memcmp (pa.getPixelPointer (x, y), pb.getPixelPointer (x, y), (size_t) pa.pixelStride) != 0)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << ": "
                                                     << a.getPixelAt (x, y).toDisplayString (true) << " vs "
                                                     << b.getPixelAt (x, y).toDisplayString (true);
    return ::testing::AssertionSuccess();
}

juce::Image solid (int width, int height, juce::Colour colour)
{
    // The software type keeps the pixels in plain memory, whatever the platform's native image
    // type is.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image ninePatch (int width, int height, const juce::uint32 (&colours)[9])
{
    auto image = solid (width, height, juce::Colours::transparentBlack);
    // The last edge is the full width, so the right third takes the remainder: width 10 gives
    // edges 0, 3, 6, 10.
    const int xs[] = { 0, width / 3, 2 * width / 3, width };
    const int ys[] = { 0, height / 3, 2 * height / 3, height };

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            image.clear ({ xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row] },
                         juce::Colour (colours[row * 3 + column]));

    return image;
}

juce::Image positionCoded (int width, int height)
{
    auto image = solid (width, height, juce::Colours::transparentBlack);

    // Pixel (3, 5) becomes 0xff030500. Full alpha matters because ARGB images store premultiplied
    // colour, which would otherwise round the position.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) (x << 16) | (juce::uint32) (y << 8))));

    return image;
}

juce::Image paintComponent (juce::Component& component, juce::Colour background)
{
    // The component needs its bounds set beforehand, as the image takes its size from them.
    auto image = solid (component.getWidth(), component.getHeight(), background);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

bool nearColour (juce::uint32 a, juce::uint32 b, int tolerance)
{
    // All four channels count, alpha included; the casts to int keep the difference from wrapping
    // below zero.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            return false;

    return true;
}

::testing::AssertionResult allPixels (const juce::Image& image, juce::Rectangle<int> r, juce::uint32 colour)
{
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (pixel (image, x, y) != colour)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << juce::String::toHexString (pixel (image, x, y));

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult filledExactly (const juce::Image& image, juce::Rectangle<int> r, juce::uint32 colour,
                                          int tolerance)
{
    // One pixel more on each side: for r at 10 with width 5, x runs from 9 to 15.
    for (int y = r.getY() - 1; y <= r.getBottom(); ++y)
        for (int x = r.getX() - 1; x <= r.getRight(); ++x)
        {
            if (! image.getBounds().contains (x, y))
                continue;

            const bool inside = r.contains (x, y);

            // One comparison covers both rules: inside must match the colour, the ring must not.
            if (inside != nearColour (pixel (image, x, y), colour, tolerance))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << juce::String::toHexString (pixel (image, x, y))
                                                     << (inside ? " inside " : " outside ") << r.toString();
        }

    return ::testing::AssertionSuccess();
}

Bytes fontFile (const char* fileName)
{
    const auto file = juce::File (VONTA_FONT_DIR).getChildFile (fileName);
    juce::MemoryBlock block;

    // The test is marked failed but goes on, with empty bytes when the file is missing.
    if (! file.loadFileAsData (block))
        ADD_FAILURE() << "missing font " << file.getFullPathName() << " (run scripts/setup.sh)";

    return toBytes (block);
}

Bytes makeArchive (const std::vector<ArchiveEntry>& entries)
{
    const auto count = (std::uint32_t) entries.size();
    // The fields lie in separate tables, all names, then all offsets, then all sizes. Two entries
    // put the offsets at 160, the sizes at 168 and the first data at 176.
    Bytes bytes (indexSize (count), 0);
    putU32 (bytes, 0, 0x766D6172);
    putU32 (bytes, 4, count);

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto& entry = entries[i];
        // Longer names are cut at 64 bytes; shorter ones keep the zeros behind them.
        std::copy (entry.name.begin(), entry.name.begin() + (std::ptrdiff_t) std::min<size_t> (entry.name.size(), 64),
                   bytes.begin() + (std::ptrdiff_t) nameField (i));
        // Has to come before the insert, while the current end is still where this entry's data
        // will start.
        putU32 (bytes, offsetField (count, i), (std::uint32_t) bytes.size());
        putU32 (bytes, sizeField (count, i), (std::uint32_t) entry.data.size());
        bytes.insert (bytes.end(), entry.data.begin(), entry.data.end());
    }

    return bytes;
}
} // namespace widgettest
