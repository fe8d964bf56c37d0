// Properties of the drawn art that the widgets depend on: what is cut off,
// stretched, rotated or tinted must be drawn where the widgets expect it.

#include "BuiltArchive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::Image art (const char* name)
    {
        auto image = BuiltArchive::get().image (name);
        EXPECT_TRUE (image.isValid()) << name;
        return image;
    }

    float luminance (juce::Colour c)
    {
        // Of the colour as it shows over white, so transparency counts as light.
        const auto over = juce::Colours::white.overlaidWith (c);
        return 0.299f * over.getRed() + 0.587f * over.getGreen() + 0.114f * over.getBlue();
    }

    // Number of pixels in the area with at least the given alpha.
    int countOpaque (const juce::Image& image, juce::Rectangle<int> area, int minAlpha)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getAlpha() >= minAlpha ? 1 : 0;
        return n;
    }

    int countOutside (const juce::Image& image, juce::Rectangle<int> keep)
    {
        return countOpaque (image, image.getBounds(), 1) - countOpaque (image, keep, 1);
    }

    // Along a ray from the image's centre, angle clockwise from 12 o'clock.
    juce::Colour pixelOnRay (const juce::Image& image, float radius, float angle)
    {
        const float c = image.getWidth() * 0.5f;
        return image.getPixelAt ((int) std::floor (c + radius * std::sin (angle)), (int) std::floor (c - radius * std::cos (angle)));
    }

    constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;
    const char* const knobSizeNames[] = { "XS", "S", "M", "L" };

    juce::String knobImageName (const char* size, const char* part)
    {
        return juce::String ("knob_") + size + "_" + part + ".png";
    }
}

TEST (EditorArt, KnobFrontsPointToTwelveOClockAndTurnCleanly)
{
    for (const auto* size : knobSizeNames)
    {
        SCOPED_TRACE (size);
        const auto front = art (knobImageName (size, "front").toRawUTF8());
        const float side = (float) front.getWidth();

        // The face is turned about its centre: nothing may lie outside its
        // inscribed circle, or a square would show as the knob turns.
        int outside = 0;
        for (int y = 0; y < front.getHeight(); ++y)
            for (int x = 0; x < front.getWidth(); ++x)
                if (std::hypot (x + 0.5f - side * 0.5f, y + 0.5f - side * 0.5f) > side * 0.5f)
                    outside += front.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ (outside, 0);
        EXPECT_EQ (front.getPixelAt ((int) side / 2, (int) side / 2).getAlpha(), 255);

        // The pointer is the darkest direction, and it is straight up.
        float darkest = 1.0e9f;
        int darkestAngle = -1;
        for (int a = 0; a < 360; a += 15)
        {
            float sum = 0.0f;
            for (float r = side * 0.12f; r < side * 0.28f; r += 1.0f)
                sum += luminance (pixelOnRay (front, r, (float) a * degrees));
            if (sum < darkest)
            {
                darkest = sum;
                darkestAngle = a;
            }
        }
        EXPECT_EQ (darkestAngle, 0);
        EXPECT_LT (luminance (pixelOnRay (front, side * 0.2f, 0.0f)), 128.0f);
        EXPECT_GT (luminance (pixelOnRay (front, side * 0.2f, 180.0f * degrees)), 200.0f);
    }
}

TEST (EditorArt, KnobScalesSpanTheKnobsTravel)
{
    // The knobs turn from -135 to +135 degrees; a scale must mark where it
    // does and leave the gap at the bottom free.
    struct Case
    {
        const char* part;
        bool marksEnds;
        bool marksTop;
    };
    const Case cases[] = {
        { "marks_grid", true, true },
        { "marks_range-top-grid", true, true },
        { "marks_range-top", true, true },
        { "marks_range", true, true },
        { "marks_top", false, true },
        { "shadow", false, false },
    };

    for (const auto* size : knobSizeNames)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (knobImageName (size, c.part));
            const auto marks = art (knobImageName (size, c.part).toRawUTF8());
            const auto front = art (knobImageName (size, "front").toRawUTF8());
            ASSERT_EQ (marks.getBounds(), front.getBounds());

            // Scale marks lie in the ring the face leaves free.
            auto marked = [&] (float angle)
            {
                const float side = (float) marks.getWidth();
                for (float r = side * 0.36f; r < side * 0.5f; r += 0.5f)
                    if (pixelOnRay (marks, r, angle).getAlpha() > 160 && pixelOnRay (front, r, angle).getAlpha() == 0)
                        return true;
                return false;
            };
            EXPECT_EQ (marked (-135.0f * degrees), c.marksEnds);
            EXPECT_EQ (marked (135.0f * degrees), c.marksEnds);
            EXPECT_EQ (marked (0.0f), c.marksTop);
            EXPECT_FALSE (marked (180.0f * degrees));
            EXPECT_FALSE (marked (160.0f * degrees));
        }
}

TEST (EditorArt, FaderCapsStayInsideTheThirtyTwoPixelFader)
{
    // Handles are stretched into 14 x 42 and 38 x 18 rectangles centred on a
    // 32-pixel fader: only the middle 32 pixels across the track show.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> shown; // in image pixels, twice the screen's
    };
    const Case cases[] = {
        { "fader_handle_horizontal.png", { 0, 10, 28, 64 } },
        { "fader_handle_vertical.png", { 6, 0, 64, 36 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto handle = art (c.name);
        EXPECT_EQ (countOutside (handle, c.shown), 0);

        // The cap itself (not its soft shadow) is centred on the track.
        juce::Rectangle<int> cap;
        for (int y = 0; y < handle.getHeight(); ++y)
            for (int x = 0; x < handle.getWidth(); ++x)
                if (handle.getPixelAt (x, y).getAlpha() >= 200)
                    cap = cap.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : cap.getUnion ({ x, y, 1, 1 });
        ASSERT_FALSE (cap.isEmpty());
        EXPECT_NEAR (cap.getCentreX(), handle.getWidth() / 2, 1);
        EXPECT_NEAR (cap.getCentreY(), handle.getHeight() / 2, 1);
    }
}

TEST (EditorArt, LedsReadAsLitOrUnlit)
{
    enum Hue { green, yellow, red, grey };
    struct Case
    {
        const char* name;
        Hue hue;
    };
    const Case cases[] = { { "led_green.png", green }, { "led_yellow.png", yellow }, { "led_red.png", red }, { "led_off.png", grey } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto led = art (c.name);
        // The 4 x 4 pixels of the middle: what a 4 x 4 LED mostly shows.
        float r = 0, g = 0, b = 0;
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
            {
                const auto p = led.getPixelAt (x, y);
                // Lit LEDs are opaque; an unlit one lets what lies under it show.
                if (c.hue == grey)
                    EXPECT_TRUE (p.getAlpha() > 80 && p.getAlpha() < 180) << (int) p.getAlpha();
                else
                    EXPECT_EQ (p.getAlpha(), 255);
                r += p.getRed() / 16.0f;
                g += p.getGreen() / 16.0f;
                b += p.getBlue() / 16.0f;
            }
        const float saturation = std::max ({ r, g, b }) - std::min ({ r, g, b });
        switch (c.hue)
        {
            case green:  EXPECT_TRUE (g > r + 60 && g > b + 60) << r << " " << g << " " << b; break;
            case yellow: EXPECT_TRUE (r > 180 && g > 150 && b < r - 100) << r << " " << g << " " << b; break;
            case red:    EXPECT_TRUE (r > g + 100 && r > b + 100) << r << " " << g << " " << b; break;
            case grey:   EXPECT_LT (saturation, 60.0f) << r << " " << g << " " << b; break;
        }
        if (c.hue != grey)
            EXPECT_GT (saturation, 120.0f);
    }
}

TEST (EditorArt, NineSliceSourcesSurviveTheirCut)
{
    // The cut keeps the corners, stretches two-pixel strips from the middle
    // rows and columns and fills the middle with the centre pixel's colour.
    struct Case
    {
        const char* name;
        int maxCorner; // the corner side must leave room in the smallest box
    };
    const Case cases[] = {
        { "scale9_panel.png", 174 },       // the small XY pad, doubled: 348 / 2
        { "scale9_tooltip_box.png", 18 },  // the tooltip is 36 high
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = art (c.name);
        const int w = image.getWidth(), h = image.getHeight();
        const int cw = w / 3, ch = h / 3, mx = w / 2, my = h / 2;
        EXPECT_EQ (w, h) << "corners are drawn square";
        EXPECT_LE (cw, c.maxCorner);

        for (int y = 0; y < h; ++y)
            if (y < ch || y >= 2 * ch)
                EXPECT_EQ (image.getPixelAt (mx - 1, y), image.getPixelAt (mx, y)) << "top or bottom strip, row " << y;
        for (int x = 0; x < w; ++x)
        {
            if (x < cw)
                EXPECT_EQ (image.getPixelAt (x, my - 2), image.getPixelAt (x, my - 1)) << "left strip, column " << x;
            if (x >= 2 * cw)
                EXPECT_EQ (image.getPixelAt (x, my - 1), image.getPixelAt (x, my)) << "right strip, column " << x;
        }

        const auto centre = image.getPixelAt (mx, my);
        EXPECT_EQ (centre.getAlpha(), 255);
        int differing = 0;
        for (int y = ch; y < 2 * ch; ++y)
            for (int x = cw; x < 2 * cw; ++x)
                differing += image.getPixelAt (x, y) != centre ? 1 : 0;
        EXPECT_EQ (differing, 0) << "the middle is drawn as one flat colour";
    }
}

TEST (EditorArt, PresetArrowsPointTheirWayWithinTheButton)
{
    // 40 x 40 arrows centred in 32 x 32 buttons: 4 pixels of each edge are cut off.
    struct Case
    {
        const char* name;
        bool left;
    };
    const Case cases[] = {
        { "btn_presets_left_default.png", true },  { "btn_presets_left_mousedown.png", true },
        { "btn_presets_left_disabled.png", true }, { "btn_presets_right_default.png", false },
        { "btn_presets_right_mousedown.png", false }, { "btn_presets_right_disabled.png", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto arrow = art (c.name);
        EXPECT_EQ (countOutside (arrow, { 8, 8, 64, 64 }), 0);

        // Ink: pixels darker than halfway between the image's darkest and white.
        float darkest = 255.0f;
        for (int y = 0; y < arrow.getHeight(); ++y)
            for (int x = 0; x < arrow.getWidth(); ++x)
                darkest = std::min (darkest, luminance (arrow.getPixelAt (x, y)));
        ASSERT_LT (darkest, 235.0f) << "no visible chevron";
        auto isInk = [&] (int x, int y) { return luminance (arrow.getPixelAt (x, y)) < (darkest + 255.0f) * 0.5f; };

        // A chevron's tip is the ink's extreme on the side it points to, and
        // lies midway between the ends of its arms.
        int tipX = c.left ? arrow.getWidth() : -1, minY = arrow.getHeight(), maxY = -1;
        for (int y = 0; y < arrow.getHeight(); ++y)
            for (int x = 0; x < arrow.getWidth(); ++x)
                if (isInk (x, y))
                {
                    minY = std::min (minY, y);
                    maxY = std::max (maxY, y);
                    tipX = c.left ? std::min (tipX, x) : std::max (tipX, x);
                }
        float tipY = 0.0f;
        int tipPixels = 0;
        for (int y = 0; y < arrow.getHeight(); ++y)
            if (isInk (tipX, y))
            {
                tipY += (float) y;
                ++tipPixels;
            }
        ASSERT_GT (tipPixels, 0);
        EXPECT_NEAR (tipY / (float) tipPixels, (minY + maxY) * 0.5f, 1.5f);
        EXPECT_TRUE (c.left ? tipX < 40 : tipX >= 40) << tipX;
    }

    // The three states differ, and disabled is the faintest.
    for (const auto* side : { "left", "right" })
    {
        auto inkOf = [side] (const char* state)
        {
            const auto image = art ((juce::String ("btn_presets_") + side + "_" + state + ".png").toRawUTF8());
            float ink = 0.0f;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ink += 255.0f - luminance (image.getPixelAt (x, y));
            return ink;
        };
        const float normal = inkOf ("default"), pressed = inkOf ("mousedown"), disabled = inkOf ("disabled");
        EXPECT_LT (disabled, normal * 0.5f) << side;
        EXPECT_NE (pressed, normal) << side;
    }
}

TEST (EditorArt, DotsAreRoundAndCentred)
{
    for (const auto* name : { "xy_active.png", "xy_default.png" })
    {
        SCOPED_TRACE (name);
        const auto dot = art (name);
        const int w = dot.getWidth(), h = dot.getHeight();
        for (auto corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
            EXPECT_EQ (dot.getPixelAt (corner.x, corner.y).getAlpha(), 0);
        EXPECT_EQ (dot.getPixelAt (w / 2, h / 2).getAlpha(), 255);
    }
    EXPECT_NE (art ("xy_active.png").getPixelAt (20, 20), art ("xy_default.png").getPixelAt (20, 20))
        << "the held dot must look different";
}

TEST (EditorArt, TextsAreDrawnWithTheEmbeddedFonts)
{
    // Without a usable font JUCE silently draws no text at all.
    struct Case
    {
        const char* name;
        int minInkPixels;
    };
    const Case cases[] = { { "vonta/title.png", 1500 }, { "vellma.png", 300 } };
    for (const auto& c : cases)
    {
        const auto image = art (c.name);
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += luminance (image.getPixelAt (x, y)) < 128.0f ? 1 : 0;
        EXPECT_GE (ink, c.minInkPixels) << c.name;
    }
}

TEST (EditorArt, BackgroundIsOpaqueOnTheProductColour)
{
    const auto bg = art ("vonta/bg.png");
    double r = 0, g = 0, b = 0;
    int transparent = 0;
    for (int y = 0; y < bg.getHeight(); ++y)
        for (int x = 0; x < bg.getWidth(); ++x)
        {
            const auto p = bg.getPixelAt (x, y);
            transparent += p.getAlpha() < 255 ? 1 : 0;
            r += p.getRed();
            g += p.getGreen();
            b += p.getBlue();
        }
    const double n = (double) bg.getWidth() * bg.getHeight();
    EXPECT_EQ (transparent, 0);
    const juce::Colour product (0xFFD3E6F2);
    EXPECT_NEAR (r / n, product.getRed(), 8.0);
    EXPECT_NEAR (g / n, product.getGreen(), 8.0);
    EXPECT_NEAR (b / n, product.getBlue(), 8.0);
}
