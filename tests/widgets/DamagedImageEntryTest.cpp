// Archive entries are checked before JUCE's readers see them: damaged PNG data,
// and any other kind of image, would reach readers that crash on it, so it must
// count as no image.

#include "WidgetTestSupport.h"

#include "widgets/AssetArchive.h"

#include <gtest/gtest.h>

#include <functional>

using namespace widgettest;

namespace
{
// The block starts at (2, 2) with half the image's size, 20 x 15 for a 40 x 30 image, so the
// encoded data is more than one flat fill.
juce::Image sampleImage (int width, int height)
{
    auto image = solid (width, height, juce::Colours::orange);
    image.clear ({ 2, 2, width / 2, height / 2 }, juce::Colours::darkblue);
    return image;
}

// A whole, well-formed JPEG: the case that uses it uncut must be refused for its kind, not for
// damage.
Bytes jpegOf (int width, int height)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.9f);
    jpeg.writeImageToStream (sampleImage (width, height), out);
    return toBytes (out.getMemoryBlock());
}

// Works on its own copy and inverts all eight bits, so the byte changes whatever it held. The
// index must lie inside b.
Bytes flipped (Bytes b, size_t at)
{
    b[at] ^= 0xff;
    return b;
}

struct Case
{
    // Also the entry's name in the archive, so it has to be unique in the table.
    const char* what;
    std::function<Bytes()> bytes;
    bool decodable;
};

// The functions run inside the test, so no image is made during static initialisation. In a PNG
// the signature takes 8 bytes, and the header holds the width at bytes 16 to 19 and the height at
// 20 to 23. Cutting to 20 keeps the width without the height, flipping byte 20 spoils the height,
// and dropping the last 12 bytes removes just the end chunk.
const Case cases[] = {
    { "a PNG", [] { return pngOf (sampleImage (40, 30)); }, true },
    { "a JPEG", [] { return jpegOf (40, 30); }, false },
    { "nothing", [] { return Bytes(); }, false },
    { "text", [] { return toBytes ("not an image, only words"); }, false },
    { "a GIF header", [] { return toBytes ("GIF89a\x28\x00\x1e\x00\x80\x00\x00 and then nothing"); }, false },
    { "a PNG signature only", [] { return cutTo (pngOf (sampleImage (40, 30)), 8); }, false },
    { "a PNG cut inside its header", [] { return cutTo (pngOf (sampleImage (40, 30)), 20); }, false },
    { "a PNG cut in its data", [] { auto b = pngOf (sampleImage (40, 30)); return cutTo (b, b.size() * 2 / 3); }, false },
    { "a PNG without its end", [] { auto b = pngOf (sampleImage (40, 30)); return cutTo (b, b.size() - 12); }, false },
    { "a PNG with a damaged header", [] { return flipped (pngOf (sampleImage (40, 30)), 20); }, false },
    { "a PNG with damaged data", [] { auto b = pngOf (sampleImage (40, 30)); return flipped (b, b.size() / 2); }, false },
    { "a PNG far too wide", [] { return withSize (pngOf (sampleImage (40, 30)), 100000, 30); }, false },
    { "a PNG wider than its data", [] { return withSize (pngOf (sampleImage (40, 30)), 400, 30); }, false },
    { "a JPEG cut in its data", [] { auto b = jpegOf (40, 30); return cutTo (b, b.size() / 2); }, false },
    { "a JPEG cut after its start", [] { return cutTo (jpegOf (40, 30), 10); }, false },
};
} // namespace

TEST (DamagedImageEntry, OnlyWholePngEntriesLoad)
{
    TempFolder folder;
    std::vector<ArchiveEntry> entries;
    for (const auto& c : cases)
        entries.push_back ({ c.what, c.bytes() });
    // One archive holds all the cases, so a damaged entry must not stop the whole PNG from
    // loading.
    AssetArchive archive (folder.write ("a.vma", makeArchive (entries)));

    for (const auto& c : cases)
    {
        const auto image = loadAssetImage (archive, c.what);
        EXPECT_EQ (image.isValid(), c.decodable) << c.what;
        if (c.decodable)
            EXPECT_EQ (image.getWidth(), 40) << c.what;
    }
}
