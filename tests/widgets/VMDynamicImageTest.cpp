/*
 * Checks a pixel buffer: its memory layout, the two pixel writers, premultiplied colours, fading
 * and clearing, and who deletes the filter. Helpers copy the raw bytes out row by row, and several
 * tests compare the whole copy with a vector built by hand, so a stray write shows up. setColour
 * must come before plotPixel, which otherwise writes transparent pixels, while setPixel takes its
 * colour as an argument.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/VMDynamicImage.h"

#include <climits>
#include <vector>

using namespace widgettest;

namespace
{
// Unequal sides make a mix-up of x and y change the byte index.
constexpr int W = 7;
constexpr int H = 5;

std::vector<juce::uint8> pixelBytes (const VMDynamicImage& image)
{
    std::vector<juce::uint8> bytes;

    for (int y = 0; y < image.height; ++y)
    {
        // Rows are fetched through their own pointers, so the copy does not depend on row padding;
        // for W x H it holds 7 x 5 x 4 = 140 bytes.
        auto* line = image.bitmapData->getLinePointer (y);
        bytes.insert (bytes.end(), line, line + image.width * 4);
    }

    return bytes;
}

// The four bytes of pixel (x, y) in storage order: blue, green, red, alpha.
std::vector<juce::uint8> storedPixel (const VMDynamicImage& image, int x, int y)
{
    const auto all = pixelBytes (image);
    // For (3, 2) this is (3 + 2 * 7) * 4 = 68. There is no range check, so the point must lie
    // inside the image.
    const auto at = (size_t) (x + y * image.width) * 4;
    return { all[at], all[at + 1], all[at + 2], all[at + 3] };
}

struct TrackedFilter : VMPixelFilter
{
    explicit TrackedFilter (bool& d) : destroyed (d) {}
    ~TrackedFilter() override { destroyed = true; }
    void filterPixel (juce::uint32& destination, juce::uint32 source) override { destination = source; }
    bool& destroyed;
};
} // namespace

TEST (DynamicImage, StartsClearedWithOneRowAfterTheOther)
{
    VMDynamicImage image (W, H, new DefaultPixelFilter());
    EXPECT_EQ (image.width, W);
    EXPECT_EQ (image.height, H);
    EXPECT_EQ (image.image.getWidth(), W);
    EXPECT_EQ (image.image.getHeight(), H);
    EXPECT_EQ (image.image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.drawColour, 0xffffffffu);
    EXPECT_EQ (image.premultipliedColour, 0u);
    EXPECT_EQ (image.bitmapData->lineStride, W * 4);
    EXPECT_EQ (image.bitmapData->pixelStride, 4);
    EXPECT_EQ (pixelBytes (image), std::vector<juce::uint8> (W * H * 4, 0));
}

TEST (DynamicImage, PixelWritersStoreBlueGreenRedAlphaAtTheirIndex)
{
    const std::vector<juce::Point<int>> corners { { 0, 0 }, { W - 1, 0 }, { 0, H - 1 }, { W - 1, H - 1 }, { 3, 2 } };

    for (const auto p : corners)
    {
        VMDynamicImage image (W, H, new DefaultPixelFilter());
        image.setPixel (p.x, p.y, 0xff402010);
        EXPECT_EQ (storedPixel (image, p.x, p.y), (std::vector<juce::uint8> { 0x10, 0x20, 0x40, 0xff })) << p.toString();
        EXPECT_EQ (pixel (image.image, p.x, p.y), 0xff402010u) << "seen by the image as well";

        auto expected = std::vector<juce::uint8> (W * H * 4, 0);
        const auto at = (size_t) (p.x + p.y * W) * 4;
        expected[at] = 0x10;
        expected[at + 1] = 0x20;
        expected[at + 2] = 0x40;
        expected[at + 3] = 0xff;
        EXPECT_EQ (pixelBytes (image), expected) << p.toString();
    }
}

TEST (DynamicImage, PixelWritersIgnoreEverythingOutsideTheImage)
{
    // (W, 0) has flat index 7, the same as (0, 1), so the coordinates have to be checked
    // separately. The INT_MAX rows need that check to come before the multiplication by the width,
    // which would overflow.
    const std::vector<juce::Point<int>> outside {
        { -1, 0 }, { 0, -1 }, { -1, -1 }, { W, 0 }, { 0, H }, { W, H }, { W + 10, 2 }, { 2, H + 10 },
        { INT_MIN, 0 }, { 0, INT_MIN }, { INT_MAX, 0 }, { 0, INT_MAX }, { INT_MAX, INT_MAX },
    };

    VMDynamicImage image (W, H, new DefaultPixelFilter());
    // Without an opaque colour plotPixel would write zeros, and a write in the wrong place would
    // go unseen.
    image.setColour (0xffff0000);

    for (const auto p : outside)
    {
        image.setPixel (p.x, p.y, 0xffffffff);
        image.plotPixel (p.x, p.y);
        EXPECT_EQ (pixelBytes (image), std::vector<juce::uint8> (W * H * 4, 0)) << p.toString();
    }
}

TEST (DynamicImage, PlotPixelWritesThePremultipliedColour)
{
    struct Case
    {
        juce::uint32 colour;
        juce::uint32 premultiplied;
    };
    // The colour bytes are scaled by alpha / 255 and rounded: 255 at alpha 128 becomes 128. In the
    // last row, cutting off would give 0x0c and 0x19 instead of 0x0d and 0x1a.
    const std::vector<Case> cases {
        { 0xffffffff, 0xffffffff },
        { 0xff123456, 0xff123456 },
        { 0x00ffffff, 0x00000000 },
        { 0x80ff0000, 0x80800000 },
        { 0x40336699, 0x400d1a26 }, // 0x33 * 64 / 255 = 12.8, 0x66: 25.6, 0x99: 38.4, rounded
    };

    for (const auto& c : cases)
    {
        VMDynamicImage image (W, H, new DefaultPixelFilter());
        image.plotPixel (1, 1);
        EXPECT_EQ (storedPixel (image, 1, 1), (std::vector<juce::uint8> { 0, 0, 0, 0 })) << "no colour set yet";

        image.setColour (c.colour);
        EXPECT_EQ (image.drawColour, c.colour);
        EXPECT_EQ (image.premultipliedColour, c.premultiplied) << juce::String::toHexString (c.colour);

        image.plotPixel (2, 3);
        image.setPixel (4, 3, c.colour);
        const auto p = c.premultiplied;
        const auto s = c.colour;
        EXPECT_EQ (storedPixel (image, 2, 3), (std::vector<juce::uint8> { (juce::uint8) p, (juce::uint8) (p >> 8), (juce::uint8) (p >> 16), (juce::uint8) (p >> 24) }));
        EXPECT_EQ (storedPixel (image, 4, 3), (std::vector<juce::uint8> { (juce::uint8) s, (juce::uint8) (s >> 8), (juce::uint8) (s >> 16), (juce::uint8) (s >> 24) })) << "setPixel writes unchanged";
    }
}

TEST (DynamicImage, FadeLowersEveryByteFlooredAtZeroAndClearZeroesAll)
{
    struct Case
    {
        // alphaStep lowers alpha and colourStep the three colours. With 100 and 20, blue 10 and
        // red 5 stop at 0, green becomes 180 and alpha 155. Steps of 300 must not wrap: cut to a
        // byte they would be 44 and leave green at 156.
        int alphaStep, colourStep;
        std::vector<juce::uint8> expected; // blue, green, red, alpha
    };
    // The pixel starts as blue 10, green 200, red 5, alpha 255.
    const std::vector<Case> cases {
        { 0, 0, { 10, 200, 5, 255 } },
        { 100, 20, { 0, 180, 0, 155 } },
        { 1, 200, { 0, 0, 0, 254 } },
        { 300, 300, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        VMDynamicImage image (W, H, new DefaultPixelFilter());

        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                image.setPixel (x, y, 0xff05c80a);

        image.fade (c.alphaStep, c.colourStep);

        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ (storedPixel (image, x, y), c.expected) << c.alphaStep << " " << c.colourStep;

        // After the 0, 0 case the pixels are still at their starting values, so clear has real
        // work to do.
        image.clear();
        EXPECT_EQ (pixelBytes (image), std::vector<juce::uint8> (W * H * 4, 0));
    }
}

TEST (DynamicImage, OwnsItsPixelFilter)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;

    {
        // The image takes ownership of the raw pointer. The block ends its life before the last
        // check.
        VMDynamicImage image (W, H, new TrackedFilter (firstDestroyed));
        image.setPixelFilter (new TrackedFilter (secondDestroyed));
        EXPECT_TRUE (firstDestroyed);
        EXPECT_FALSE (secondDestroyed);

        // Deleting the old filter without comparing the pointers first would leave the image with
        // a dangling one.
        image.setPixelFilter (image.pixelFilter); // handing back its own filter keeps it
        EXPECT_FALSE (secondDestroyed);
    }

    EXPECT_TRUE (secondDestroyed);
}
