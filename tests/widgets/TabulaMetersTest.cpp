/*
 * Checks a stereo level meter made of two vertical rows of 30 LEDs. loadImages adds the rows as
 * children and gives them their pictures, setBounds divides the width between them, and setLevels
 * moves each row's levelDb with an instant rise and a limited fall. State carries over from one
 * setLevels call to the next, so the order and number of calls decide what is shown. The painting
 * tests turn the pixels back into one letter per LED and compare strings.
 */
#include <gtest/gtest.h>

#include "MeterReading.h"
#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaMeters.h"

#include <limits>
#include <vector>

using namespace widgettest;

namespace
{
const float infinity = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Flat colours let a single pixel identify the picture, both in the loaded images and in a painted
// row.
Bytes ledArchive()
{
    return makeArchive ({ { "led_green.png", pngOf (8, 8, juce::Colour (imageGreen)) },
                          { "led_yellow.png", pngOf (8, 8, juce::Colour (imageYellow)) },
                          { "led_red.png", pngOf (8, 8, juce::Colour (imageRed)) },
                          { "led_off.png", pngOf (8, 8, juce::Colour (imageOff)) } });
}

// Left and right rows of a product meter (13 x 135) painted whole.
std::pair<std::string, std::string> rows (TabulaMeters& meters)
{
    // Paints once and reads both rows from the same picture; the right one starts at x = 7, where
    // a width of 13 puts it.
    const auto image = paintComponent (meters);
    return { readLeds (image, 0, 0, false, 135, 4.0f, 30), readLeds (image, 7, 0, false, 135, 4.0f, 30) };
}
} // namespace

TEST (TabulaMeters, LoadImagesSetsUpTwoVerticalRowsOfThirty)
{
    TempFolder folder;
    const auto path = folder.write ("a.vma", ledArchive());

    // Without a path the archive has nothing to offer, but the rows must still be created and
    // configured; only the pictures stay invalid.
    for (const bool withArchive : { true, false })
    {
        AssetArchive archive (withArchive ? path : juce::String());
        TabulaMeters meters;
        // The rows become children in loadImages, not in the constructor, so a meter that skips
        // that call has nothing to show.
        EXPECT_EQ (meters.getNumChildComponents(), 0);
        meters.loadImages (archive);

        ASSERT_EQ (meters.getNumChildComponents(), 2);
        EXPECT_EQ (meters.getChildComponent (0), &meters.left);
        EXPECT_EQ (meters.getChildComponent (1), &meters.right);

        for (const auto* meter : { &meters.left, &meters.right })
        {
            EXPECT_TRUE (meter->isVisible());
            EXPECT_EQ (meter->ledCount, 30);
            EXPECT_EQ (meter->ledSize, 4.0f);
            EXPECT_FALSE (meter->horizontal);
            EXPECT_EQ (meter->levelDb, -100.0f);

            // Pointers to the row's own images, in the same order as the colours below, so one
            // index compares a picture with its colour.
            const juce::Image* images[] = { &meter->ledImages[0], &meter->ledImages[1], &meter->ledImages[2], &meter->offImage };
            const juce::uint32 colours[] = { imageGreen, imageYellow, imageRed, imageOff };

            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ (images[i]->isValid(), withArchive) << i;

                if (withArchive)
                    EXPECT_EQ (pixel (*images[i], 3, 3), colours[i]) << i;
            }
        }
    }
}

TEST (TabulaMeters, SplitsItsWidthBetweenTheTwoRows)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> left, right;
    };
    // The numbers fit a 2 px gap in the middle: each row is (width - 2) / 2 wide and the right one
    // starts at width / 2 + 1, both truncated. For 13 that is 5.5 to 5 and 7.5 to 7; for 20 it is
    // 9 and 11.
    const std::vector<Case> cases {
        { 13, 135, { 0, 0, 5, 135 }, { 7, 0, 5, 135 } },
        { 12, 135, { 0, 0, 5, 135 }, { 7, 0, 5, 135 } },
        { 20, 50, { 0, 0, 9, 50 }, { 11, 0, 9, 50 } },
        { 1, 10, { 0, 0, 0, 10 }, { 1, 0, 0, 10 } }, // -0.5 truncates toward zero
    };

    for (const auto& c : cases)
    {
        TabulaMeters meters;
        // The position is far from the origin on purpose: the rows' bounds are relative to the
        // meter and must not include it.
        meters.setBounds (996, 124, c.width, c.height);
        EXPECT_EQ (meters.left.getBounds(), c.left) << c.width;
        EXPECT_EQ (meters.right.getBounds(), c.right) << c.width;
    }
}

TEST (TabulaMeters, LevelsRiseAtOnceAndFallOneDecibelPerUpdate)
{
    struct Case
    {
        const char* what;
        float start;
        std::vector<float> inputs;
        std::vector<float> shown; // after each input
    };
    // The new level is the larger of the input and the old level minus 1. From -10, an input of
    // -10.5 is shown as it is, since it lies above -11. An infinite input counts as fullScaleDb,
    // which is below 19, or at most equal to it, so a meter at 20 just falls to 19.
    const std::vector<Case> cases {
        { "falls 1 dB per call after a loud level", -100.0f, { 0, -100, -100, -100 }, { 0, -1, -2, -3 } },
        { "rises at once", -50.0f, { -10, 3 }, { -10, 3 } },
        { "a drop of less than 1 dB is shown as it is", -10.0f, { -10.5f, -11.25f }, { -10.5f, -11.25f } },
        { "silence stays at -100", -100.0f, { -100, -100 }, { -100, -100 } },
        // Values that are no finite level: none of them may stick.
        { "infinite: full scale, then falling", -100.0f, { infinity, -100, -100 },
          { TabulaMeters::fullScaleDb, TabulaMeters::fullScaleDb - 1, TabulaMeters::fullScaleDb - 2 } },
        { "infinite while already loud", 20.0f, { infinity, -100 }, { 19, 18 } },
        { "not a number: counts as no signal", 0.0f, { notANumber, notANumber }, { -1, -2 } },
        { "minus infinity: counts as no signal", 0.0f, { -infinity }, { -1 } },
    };

    for (const auto& c : cases)
    {
        TabulaMeters meters;
        // The starting level is written straight into the row, so a case can begin at a state
        // without first playing levels through setLevels.
        meters.left.levelDb = c.start;
        meters.right.levelDb = -100.0f;

        for (size_t i = 0; i < c.inputs.size(); ++i)
        {
            meters.setLevels (c.inputs[i], -100.0f);
            // Exact comparison works because whole numbers, halves and quarters have an exact
            // float form.
            EXPECT_EQ (meters.left.levelDb, c.shown[i]) << c.what << ", step " << i;
            EXPECT_EQ (meters.right.levelDb, -100.0f) << c.what << ": the channels are independent";
        }
    }

    // The right channel follows its own value the same way.
    TabulaMeters meters;
    meters.setLevels (-100.0f, 0.0f);
    // A second, silent update makes the right level fall from 0 to -1 while the left one stays at
    // the bottom.
    meters.setLevels (-100.0f, -100.0f);
    EXPECT_EQ (meters.left.levelDb, -100.0f);
    EXPECT_EQ (meters.right.levelDb, -1.0f);
}

// Follows an infinite peak through to the painted LEDs: an infinity kept in levelDb would stay
// infinite after subtracting 1, and the row would never go dark.
TEST (TabulaMeters, AnInfinitePeakDoesNotStickTheMeterAtFullScale)
{
    AssetArchive archive ({});
    TabulaMeters meters;
    meters.loadImages (archive);
    meters.setBounds (0, 0, 13, 135);

    meters.setLevels (infinity, 0.0f);
    // 21 + 5 + 4 lights the whole row of 30, in capitals because no images were loaded and circles
    // are drawn.
    const auto full = leds ({ { 21, 'G' }, { 5, 'Y' }, { 4, 'R' } });
    EXPECT_EQ (rows (meters).first, full);

    // Silence from then on: the top LEDs go out one after another, and after long
    // enough the row is dark again.
    meters.setLevels (-100.0f, -100.0f);
    meters.setLevels (-100.0f, -100.0f);
    EXPECT_NE (rows (meters).first, full);

    // With the two calls above this makes 122 steps of 1 dB, enough to go from full scale down to
    // the floor of -100.
    for (int i = 0; i < 120; ++i)
        meters.setLevels (-100.0f, -100.0f);

    EXPECT_EQ (rows (meters).first, leds ({ { 30, '.' } }));
}

TEST (TabulaMeters, PaintsBothChannelsWithImagesOrCircles)
{
    TempFolder folder;
    const auto path = folder.write ("a.vma", ledArchive());

    struct Case
    {
        const char* what;
        bool withArchive;
        std::string left, right;
    };
    // A level of 0 dB lights 21 + 5 + 1 = 27 LEDs and leaves three red ones off, so it is not yet
    // full scale. Small letters stand for LED images and capitals for circles; an LED that is off
    // shows the off image as 'o', or '.' when there are no images.
    const std::vector<Case> cases {
        { "LED images", true, leds ({ { 21, 'g' }, { 5, 'y' }, { 1, 'r' }, { 3, 'o' } }), leds ({ { 30, 'o' } }) },
        { "no images: circles", false, leds ({ { 21, 'G' }, { 5, 'Y' }, { 1, 'R' }, { 3, '.' } }), leds ({ { 30, '.' } }) },
    };

    for (const auto& c : cases)
    {
        AssetArchive archive (c.withArchive ? path : juce::String());
        TabulaMeters meters;
        meters.loadImages (archive);
        // Same size as the one rows expects, at another position, which must not influence the
        // painted content.
        meters.setBounds (552, 36, 13, 135);
        meters.setLevels (0.0f, -100.0f);

        const auto [left, right] = rows (meters);
        EXPECT_EQ (left, c.left) << c.what;
        EXPECT_EQ (right, c.right) << c.what;
    }
}
