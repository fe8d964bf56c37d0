// The preset browser's images as the module embeds them: their identifiers,
// sizes and pixel layouts, and the pixels the browser relies on.

#include "EmbeddedArt.h"
#include "PngHeader.h"

#include <gtest/gtest.h>

namespace
{
    // Looks an image up by identifier and decodes it, recording a failure that names the
    // identifier when its entry has no data. EXPECT_NE does not leave the function, so the second
    // null check is what keeps decode() from running without data. The caller then gets a null
    // juce::Image and has to assert isValid() before it trusts any pixel.
    juce::Image decoded (const char* id)
    {
        const auto& entry = embeddedImage (id);
        EXPECT_NE (entry.data, nullptr) << id;
        return entry.data != nullptr ? entry.decode() : juce::Image();
    }

    // Alpha must match exactly, while red, green and blue may each be off by the tolerance. JUCE
    // holds ARGB pixels premultiplied, so a translucent colour comes back rounded: red 106 at
    // alpha 51 is stored as 21 and read back as 21 * 255 / 51 = 105.
    void expectColour (juce::Colour actual, juce::Colour expected, int tolerance, const char* where)
    {
        SCOPED_TRACE (where);
        EXPECT_EQ (actual.getAlpha(), expected.getAlpha());
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
    }

    // The one image that the alpha channel test skips and the palette test checks instead.
    constexpr const char* centre = "pm_frame_center";
}

TEST (EmbeddedImages, EveryImageDecodesAtItsSize)
{
    // Adding or removing an image means changing this count and the two in PMArtToolTest.cpp, for
    // the files written and for the tool's message.
    ASSERT_EQ (embeddedImages().size(), 32u);
    for (const auto& entry : embeddedImages())
    {
        SCOPED_TRACE (entry.id);
        // Checked before the cast to size_t further down, where a negative size would turn into a
        // huge length.
        ASSERT_GT (entry.size, 0);
        const auto image = entry.decode();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);

        // The same bytes go through libpng as well, so the table's width and height have to agree
        // with two separate readers.
        const auto header = PngHeader::read (entry.data, (size_t) entry.size);
        ASSERT_TRUE (header.valid);
        EXPECT_EQ ((int) header.width, entry.width);
        EXPECT_EQ ((int) header.height, entry.height);
    }
}

TEST (EmbeddedImages, AllButTheFrameCentreHaveAnAlphaChannel)
{
    for (const auto& entry : embeddedImages())
    {
        // Wrapping the identifier in a juce::String compares the text; comparing two const char
        // pointers would compare addresses.
        if (juce::String (entry.id) == centre)
            continue;
        SCOPED_TRACE (entry.id);
        // No separate check of valid is needed here: a header that could not be read has colour
        // type -1 and bit depth 0, which fail the expectations below.
        const auto header = PngHeader::read (entry.data, (size_t) entry.size);
        EXPECT_TRUE (header.colourType == PNG_COLOR_TYPE_RGB_ALPHA || header.colourType == PNG_COLOR_TYPE_GRAY_ALPHA);
        EXPECT_EQ (header.bitDepth, 8);
        EXPECT_TRUE (entry.decode().hasAlphaChannel());
    }
}

TEST (EmbeddedImages, TheFrameCentreIsAOneColourPaletteImage)
{
    const auto& entry = embeddedImage (centre);
    const auto header = PngHeader::read (entry.data, (size_t) entry.size);
    ASSERT_TRUE (header.valid);
    EXPECT_EQ (header.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ (header.bitDepth, 1);
    // A palette image can still carry transparency in a tRNS chunk, so the colour type alone does
    // not show that it is opaque.
    EXPECT_FALSE (header.hasTransparencyChunk);
    // An assertion, because palette[0] is read straight after it.
    ASSERT_EQ (header.palette.size(), 1u);
    EXPECT_EQ (header.palette[0].red, 0x20);
    EXPECT_EQ (header.palette[0].green, 0x20);
    EXPECT_EQ (header.palette[0].blue, 0x20);

    const auto image = entry.decode();
    ASSERT_TRUE (image.isValid());
    // ASSERT_EQ ends the test at the first wrong pixel and prints its position, where EXPECT_EQ
    // could report every pixel of the image.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff202020u) << x << "," << y;
}

TEST (EmbeddedImages, ButtonsAreTintedAtTheirStrengths)
{
    // One button image with the tint and the opacity of its fill. The opacity is on a scale of 0
    // to 255, so 89 is about 35 percent, 51 is 20 percent and 153 is 60 percent.
    struct Case
    {
        const char* id;
        juce::uint32 colour;
        juce::uint8 alpha;
    };
    const Case cases[] = {
        { "btn_pm_save_as_default", 0xff6aa63f, 89 },
        { "btn_pm_save_as_mousedown", 0xff6aa63f, 51 },
        { "btn_pm_save_default", 0xff6aa63f, 89 },
        { "btn_pm_save_mousedown", 0xff6aa63f, 51 },
        { "btn_pm_save_disabled", 0xff787878, 89 },
        { "btn_pm_load_default", 0xff64a6d6, 89 },
        { "btn_pm_load_mousedown", 0xff64a6d6, 51 },
        { "btn_pm_export_default", 0xffc85e5e, 89 },
        { "btn_pm_export_mousedown", 0xffc85e5e, 51 },
        { "btn_pm_cancel_default", 0xffca5d5d, 153 },
        { "btn_pm_cancel_mousedown", 0xffca5d5d, 52 },
        { "btn_pm_confirm_save_default", 0xff69a73e, 153 },
        { "btn_pm_confirm_save_mousedown", 0xff69a73e, 52 },
        { "btn_pm_confirm_save_disabled", 0xff777777, 153 },
        { "btn_pm_overwrite_default", 0xffc3b144, 153 },
        { "btn_pm_overwrite_mousedown", 0xffc3b144, 52 },
        { "btn_pm_delete_default", 0xff69a73e, 153 },
        { "btn_pm_delete_mousedown", 0xff69a73e, 52 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto image = decoded (c.id);
        ASSERT_TRUE (image.isValid());
        // Replaces the ff that every colour in the table starts with: 0xff6aa63f with alpha 89
        // becomes 0x596aa63f.
        const auto expected = juce::Colour (c.colour).withAlpha (c.alpha);
        // Flat fill: the middle of the band above the label, and beside it at the left.
        expectColour (image.getPixelAt (image.getWidth() / 2, 4), expected, 3, "top middle");
        expectColour (image.getPixelAt (4, image.getHeight() / 2), expected, 3, "left middle");
        // The rounded corner leaves the very corner pixel clear or nearly.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), c.alpha / 2);
    }
}

TEST (EmbeddedImages, ButtonLabelsAreWhiteUnlessInactive)
{
    // Only fully opaque pixels count, which leaves out the translucent fill and the soft edges of
    // the letters. An image with no opaque pixel, or one that failed to decode, gives 0 and so
    // fails the expectations on both groups below.
    auto brightest = [] (const juce::Image& image)
    {
        float best = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255)
                    best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    // JUCE takes a colour's brightness from its largest channel, so 1.0 means that an opaque pixel
    // has a channel at 255.
    for (const auto* id : { "btn_pm_save_as_default", "btn_pm_load_mousedown", "btn_pm_cancel_default", "btn_pm_overwrite_mousedown" })
        EXPECT_FLOAT_EQ (brightest (decoded (id)), 1.0f) << id;
    for (const auto* id : { "btn_pm_save_disabled", "btn_pm_confirm_save_disabled" })
    {
        // The bounds leave room for a mid grey: on the 0 to 255 scale they are roughly 115 and
        // 203.
        const auto b = brightest (decoded (id));
        EXPECT_GT (b, 0.45f) << id;
        EXPECT_LT (b, 0.8f) << id;
    }
}

TEST (EmbeddedImages, FramePiecesComposeAShadowedPanel)
{
    // Coordinates are local to each piece and take it as 32 by 32. The panel therefore lies at the
    // high end of the left and top pieces and at the low end of the right and bottom ones.
    const auto topLeft = decoded ("pm_frame_top_left"), top = decoded ("pm_frame_top"), topRight = decoded ("pm_frame_top_right");
    const auto left = decoded ("pm_frame_left"), right = decoded ("pm_frame_right");
    const auto bottomLeft = decoded ("pm_frame_bottom_left"), bottom = decoded ("pm_frame_bottom"), bottomRight = decoded ("pm_frame_bottom_right");
    // Needed before the checks for clear pixels: JUCE returns a transparent pixel for a position
    // outside an image, so a null image would pass them.
    for (const auto* image : { &topLeft, &top, &topRight, &left, &right, &bottomLeft, &bottom, &bottomRight })
        ASSERT_TRUE (image->isValid());

    // The outermost corners lie beyond the shadow.
    EXPECT_EQ (topLeft.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (topRight.getPixelAt (31, 0).getAlpha(), 0);
    EXPECT_EQ (bottomLeft.getPixelAt (0, 31).getAlpha(), 0);
    EXPECT_EQ (bottomRight.getPixelAt (31, 31).getAlpha(), 0);

    // The panel starts 22 pixels in, with the lighter line as its top two rows.
    EXPECT_EQ (topLeft.getPixelAt (31, 31).getARGB(), 0xff202020u);
    // In the left piece the panel covers columns 22 to 31. The right and bottom pieces mirror
    // this, so their last panel column or row is 31 - 22 = 9.
    EXPECT_EQ (left.getPixelAt (22, 16).getARGB(), 0xff202020u);
    EXPECT_EQ (right.getPixelAt (9, 16).getARGB(), 0xff202020u);
    EXPECT_EQ (bottom.getPixelAt (16, 9).getARGB(), 0xff202020u);
    EXPECT_EQ (top.getPixelAt (16, 22).getARGB(), 0xff343434u);
    EXPECT_EQ (top.getPixelAt (16, 23).getARGB(), 0xff343434u);
    EXPECT_EQ (top.getPixelAt (16, 24).getARGB(), 0xff202020u);
    // Row 21 here, and column 21 in the next check, are the last ones outside the panel, so they
    // must not be fully opaque.
    EXPECT_LT (top.getPixelAt (16, 21).getAlpha(), 255);
    EXPECT_LT (left.getPixelAt (21, 16).getAlpha(), 255);

    // The shadow is black, darkest at the panel and gone at the edges; it
    // reaches further below than beside.
    EXPECT_GT (left.getPixelAt (20, 16).getAlpha(), left.getPixelAt (8, 16).getAlpha());
    EXPECT_EQ (left.getPixelAt (0, 16).getAlpha(), 0);
    EXPECT_EQ (left.getPixelAt (20, 16).getBrightness(), 0.0f);
    // Both samples lie equally far out, 12 pixels beyond the first shadow pixel: row 10 + 12 = 22
    // below the panel, and column 22 - 1 - 12 = 9 beside it. The next check does the same with the
    // top piece.
    EXPECT_GT (bottom.getPixelAt (16, 10 + 12).getAlpha(), left.getPixelAt (22 - 1 - 12, 16).getAlpha());
    EXPECT_GT (bottom.getPixelAt (16, 10 + 12).getAlpha(), top.getPixelAt (16, 22 - 1 - 12).getAlpha());

    // Edge pieces are stretched, so they must not change along their length.
    for (int i = 0; i < 32; ++i)
    {
        // Compares the two ends of each row in the top and bottom pieces, and the two ends of each
        // column in the left and right ones.
        EXPECT_EQ (top.getPixelAt (0, i), top.getPixelAt (31, i)) << i;
        EXPECT_EQ (bottom.getPixelAt (0, i), bottom.getPixelAt (31, i)) << i;
        EXPECT_EQ (left.getPixelAt (i, 0), left.getPixelAt (i, 31)) << i;
        EXPECT_EQ (right.getPixelAt (i, 0), right.getPixelAt (i, 31)) << i;
    }
}

TEST (EmbeddedImages, CaptionsAreLightGreyOnClear)
{
    for (const auto* id : { "pm_caption_category", "pm_caption_preset", "pm_caption_preset_name" })
    {
        SCOPED_TRACE (id);
        const auto image = decoded (id);
        ASSERT_TRUE (image.isValid());
        int solid = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Partly covered pixels at the edges of the letters are skipped, as their colour
                // is rounded by premultiplication; opaque ones can be compared exactly.
                if (c.getAlpha() == 255)
                {
                    ++solid;
                    EXPECT_EQ (c.getARGB(), 0xffbbbbbbu);
                }
            }
        // Without this a blank image would pass, since the colour check above runs only for opaque
        // pixels.
        EXPECT_GT (solid, 20);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getAlpha(), 0);
        // The letters use the width given to them.
        int rightmost = 0;
        // Finds the highest column with any ink, soft edges included. It must lie beyond three
        // quarters of the width: for an image 50 wide, 50 * 3 / 4 is 37, so column 38 or later.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    rightmost = juce::jmax (rightmost, x);
        EXPECT_GT (rightmost, image.getWidth() * 3 / 4);
    }
}

TEST (EmbeddedImages, TrashCansAreRedOnClear)
{
    // The colours carry alpha ff, so the exact comparisons below also require the can to be fully
    // opaque.
    const std::pair<const char*, juce::uint32> cans[] = { { "btn_pm_trash_default", 0xffc44343 }, { "btn_pm_trash_mousedown", 0xffe70c0c } };
    for (const auto& [id, colour] : cans)
    {
        SCOPED_TRACE (id);
        const auto image = decoded (id);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getPixelAt (18, 9).getARGB(), colour);   // the lid
        EXPECT_EQ (image.getPixelAt (11, 20).getARGB(), colour);  // the bin's side
        EXPECT_EQ (image.getPixelAt (14, 20).getAlpha(), 0);      // a slot
        // The four corners of a 36 by 36 image.
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 35, 0 }, { 0, 35 }, { 35, 35 } })
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
    }
}
