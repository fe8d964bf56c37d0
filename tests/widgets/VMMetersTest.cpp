/*
 * Checks the LED meter by painting it into an image and comparing the result with expected pixels
 * or with a row of one letter per LED. Most cases build a fresh meter, give it a size and a level
 * in decibels, and read back which LEDs are lit, in which colour and where. The other tests cover
 * the untouched defaults, the comparison of two levels that decides on repainting, the drawing of
 * a single LED, and how the meter behaves over a background and under the mouse. The helpers below
 * fix one common geometry, so that the letter rows can be compared between tests.
 */
#include <gtest/gtest.h>

#include "MeterReading.h"
#include "WidgetTestSupport.h"
#include "widgets/VMBackground.h"
#include "widgets/VMMeters.h"

#include <limits>
#include <vector>

using namespace widgettest;

namespace
{
const float infinity = std::numeric_limits<float>::infinity();
// An ordered comparison with NaN is false, so a NaN level exceeds no threshold and has to look the
// same as silence.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The product's meter: vertical, 30 LEDs of 4 pixels in 5 x 135.
void makeProductMeter (VMMeters& meter)
{
    meter.ledCount = 30;
    meter.ledSize = 4.0f;
    meter.horizontal = false;
    meter.setBounds (0, 0, 5, 135);
}

// Paints the meter and turns it into text, bottom LED first. Capitals are lit circles and '.' an
// unlit one; small letters are LEDs drawn from images, 'o' being the off image, and a space is an
// LED that left nothing behind. The geometry passed here must match makeProductMeter, or the
// samples miss the LEDs.
std::string productRow (VMMeters& meter)
{
    return readLeds (paintComponent (meter), 0, 0, false, 135, 4.0f, 30);
}

// A false flag stores a null juce::Image, which is how the meter sees an image that was not
// loaded. The array order is green, yellow, red.
void giveImages (VMMeters& meter, bool green, bool yellow, bool red, bool off)
{
    meter.ledImages[0] = green ? solid (4, 4, juce::Colour (imageGreen)) : juce::Image();
    meter.ledImages[1] = yellow ? solid (4, 4, juce::Colour (imageYellow)) : juce::Image();
    meter.ledImages[2] = red ? solid (4, 4, juce::Colour (imageRed)) : juce::Image();
    meter.offImage = off ? solid (4, 4, juce::Colour (imageOff)) : juce::Image();
}
} // namespace

TEST (VMMeters, HasADefinedGeometryBeforeItIsSetUp)
{
    VMMeters meter;
    EXPECT_EQ (meter.ledCount, 30);
    EXPECT_EQ (meter.ledSize, 4.0f);
    EXPECT_TRUE (meter.horizontal);
    EXPECT_EQ (meter.levelDb, -100.0f);
    EXPECT_FALSE (meter.ledImages[0].isValid());
    EXPECT_FALSE (meter.offImage.isValid());

    // Painted before anything is loaded: a row of unlit circles, left to right.
    meter.setBounds (0, 0, 135, 5);
    EXPECT_EQ (readLeds (paintComponent (meter), 0, 0, true, 135, 4.0f, 30), leds ({ { 30, '.' } }));
}

TEST (VMMeters, LightsTheLedsWhoseThresholdTheLevelExceedsByTwoDecibels)
{
    struct Case
    {
        float level;
        std::string row; // from the bottom LED up
    };
    // Thresholds: LED 0 -100 dB, LED 20 -14.27 (last green), LED 21 -12.15 (first
    // yellow), LED 25 -4.15, LED 26 -2.25 (first red), LED 27 -0.39, LED 29 3.24.
    const std::vector<Case> cases {
        { -100.0f, leds ({ { 30, '.' } }) },
        { -98.0f, leds ({ { 30, '.' } }) },
        { -97.9f, leds ({ { 1, 'G' }, { 29, '.' } }) },
        { -10.2f, leds ({ { 21, 'G' }, { 9, '.' } }) },
        { -10.1f, leds ({ { 21, 'G' }, { 1, 'Y' }, { 8, '.' } }) },
        { 0.0f, leds ({ { 21, 'G' }, { 5, 'Y' }, { 1, 'R' }, { 3, '.' } }) },
        { 5.2f, leds ({ { 21, 'G' }, { 5, 'Y' }, { 3, 'R' }, { 1, '.' } }) },
        { 5.3f, leds ({ { 21, 'G' }, { 5, 'Y' }, { 4, 'R' } }) },
        { infinity, leds ({ { 21, 'G' }, { 5, 'Y' }, { 4, 'R' } }) },
        { -infinity, leds ({ { 30, '.' } }) },
        { notANumber, leds ({ { 30, '.' } }) },
    };

    for (const auto& c : cases)
    {
        VMMeters meter;
        makeProductMeter (meter);
        meter.levelDb = c.level;
        EXPECT_EQ (productRow (meter), c.row) << c.level;
    }
}

// The meters are painted again only when this says an LED changed.
TEST (VMMeters, TwoLevelsLookDifferentOnlyWhereAnLedChanges)
{
    struct Case
    {
        float from, to;
        bool different;
    };
    const Case cases[] = {
        { -100.0f, -101.0f, false },     // falling while silent
        { -98.0f, -97.9f, true },        // the first LED lights
        { -10.2f, -10.1f, true },        // the first yellow one
        { -9.0f, -9.5f, false },         // between two thresholds
        { 5.3f, infinity, false },       // all lit either way
        { notANumber, -100.0f, false },  // nothing lit either way
        { notANumber, 0.0f, true },
    };
    VMMeters meter;
    makeProductMeter (meter);
    for (const auto& c : cases)
    {
        EXPECT_EQ (meter.looksDifferent (c.from, c.to), c.different) << c.from << " to " << c.to;
        // The answer must not depend on the direction, since a level both rises and falls, so each
        // pair is also asked in reverse.
        EXPECT_EQ (meter.looksDifferent (c.to, c.from), c.different) << c.to << " to " << c.from;
    }
}

TEST (VMMeters, SpreadsTheLedsFromTheStartToTheEnd)
{
    struct Probe
    {
        int x, y;
        juce::uint32 colour;
    };
    struct Case
    {
        const char* what;
        bool horizontal;
        int width, height, count;
        float size;
        std::vector<Probe> probes;
    };
    // The spacing is the length left after one LED, divided by the number of gaps: (100 - 10) / 4
    // = 22.5. Probes sit near the LED centres, in the gaps between them (83 lies between 77.5 and
    // 90) and in a corner that a circle leaves empty. The horizontal meter mirrors this, with LED
    // 0 at the left. The last of five LEDs is yellow while the last of thirty is red, so the
    // colour does not follow from the place along the meter alone.
    const std::vector<Case> cases {
        // 135 high, 30 LEDs of 4: spacing 131/29, LED 0 at y = 131, LED 29 at y = 0.
        { "product meter", false, 5, 135, 30, 4.0f,
          { { 2, 133, circleGreen }, { 2, 1, circleRed } } },
        // 5 LEDs of 10 in 100: spacing 22.5; LEDs at 90, 67.5, 45, 22.5 and 0 from the top.
        { "vertical", false, 10, 100, 5, 10.0f,
          { { 5, 95, circleGreen }, { 5, 72, circleGreen }, { 5, 50, circleGreen }, { 5, 27, circleGreen },
            { 5, 5, circleYellow }, { 5, 83, 0 }, { 5, 38, 0 }, { 0, 90, 0 } } },
        { "horizontal", true, 100, 10, 5, 10.0f,
          { { 5, 5, circleGreen }, { 72, 5, circleGreen }, { 95, 5, circleYellow }, { 16, 5, 0 }, { 83, 5, 0 } } },
    };

    for (const auto& c : cases)
    {
        VMMeters meter;
        meter.horizontal = c.horizontal;
        meter.ledCount = c.count;
        meter.ledSize = c.size;
        meter.levelDb = 10.0f; // everything lit
        meter.setBounds (0, 0, c.width, c.height);
        const auto image = paintComponent (meter);

        for (const auto& p : c.probes)
            EXPECT_EQ (pixel (image, p.x, p.y), p.colour) << c.what << " at " << p.x << ", " << p.y;
    }
}

// The green image alone decides between the two ways of drawing. Once images are chosen, an LED
// whose own image is missing stays blank instead of falling back to a circle: with green and off
// only, the 5 yellow and 1 red LEDs lit at 0 dB become 6 spaces.
TEST (VMMeters, DrawsImagesWhenItHasAGreenOneAndCirclesOtherwise)
{
    struct Case
    {
        const char* what;
        bool green, yellow, red, off;
        std::string row; // at 0 dB
    };
    const std::vector<Case> cases {
        { "all images", true, true, true, true, leds ({ { 21, 'g' }, { 5, 'y' }, { 1, 'r' }, { 3, 'o' } }) },
        { "no images", false, false, false, false, leds ({ { 21, 'G' }, { 5, 'Y' }, { 1, 'R' }, { 3, '.' } }) },
        { "green missing: circles, whatever else there is", false, true, true, true,
          leds ({ { 21, 'G' }, { 5, 'Y' }, { 1, 'R' }, { 3, '.' } }) },
        { "green alone: the other LEDs are left blank", true, false, false, false, leds ({ { 21, 'g' }, { 9, ' ' } }) },
        { "green and off", true, false, false, true, leds ({ { 21, 'g' }, { 6, ' ' }, { 3, 'o' } }) },
    };

    for (const auto& c : cases)
    {
        VMMeters meter;
        makeProductMeter (meter);
        giveImages (meter, c.green, c.yellow, c.red, c.off);
        meter.levelDb = 0.0f;
        EXPECT_EQ (productRow (meter), c.row) << c.what;
    }
}

// With one LED there are no gaps to divide by, and zero or negative counts must paint nothing at
// all.
TEST (VMMeters, FewerThanTwoLedsNeedNoSpacing)
{
    struct Case
    {
        int count;
        std::vector<juce::Point<int>> lit;
    };
    const std::vector<Case> cases {
        { 1, { { 2, 133 } } }, // one LED, at the bottom
        { 0, {} },
        { -3, {} },
    };

    for (const auto& c : cases)
    {
        VMMeters meter;
        makeProductMeter (meter);
        meter.ledCount = c.count;
        meter.levelDb = 10.0f;
        const auto image = paintComponent (meter);
        int painted = 0;

        for (int y = 0; y < 135; ++y)
            for (int x = 0; x < 5; ++x)
                painted += pixel (image, x, y) != 0u ? 1 : 0;

        for (const auto& p : c.lit)
            EXPECT_EQ (pixel (image, p.x, p.y), circleGreen) << c.count;

        EXPECT_EQ (painted > 0, ! c.lit.empty()) << c.count;
        // A single LED of size 4 fits in 4 x 4 = 16 pixels, so more than that would mean a second
        // LED or a misplaced one.
        EXPECT_LE (painted, 16) << c.count;
    }
}

TEST (VMMeters, DrawLedFillsACircleInTheColourOfItsIndex)
{
    struct Case
    {
        int index;
        juce::uint32 colour;
    };
    const std::vector<Case> cases {
        { 0, circleGreen }, { 1, circleYellow }, { 2, circleRed }, { 3, circleOff },
        { 4, 0xff0000ff }, { -1, 0xff0000ff }, // other indices keep the current colour
    };

    for (const auto& c : cases)
    {
        VMMeters meter;
        auto image = solid (10, 10, juce::Colours::transparentBlack);
        juce::Graphics g (image);
        // Blue is none of the LED colours, so finding it afterwards shows that drawLed left the
        // current colour alone for an index outside 0 to 3.
        g.setColour (juce::Colour (0xff0000ff));
        meter.drawLed (g, { 0, 0, 10, 10 }, c.index);
        EXPECT_EQ (pixel (image, 5, 5), c.colour) << c.index;
        EXPECT_EQ (pixel (image, 0, 0), 0u) << c.index << ": a circle, not a square";
    }
}

TEST (VMMeters, AddsNothingToTheBackgroundAndLetsTheMouseThrough)
{
    juce::Component root, under;
    VMMeters meter;
    root.setBounds (0, 0, 100, 200);
    root.setVisible (true);
    root.addAndMakeVisible (under);
    under.setBounds (0, 0, 100, 200);
    root.addAndMakeVisible (meter);
    makeProductMeter (meter);
    // makeProductMeter puts the meter at the origin, so the move has to come after it. The meter
    // then covers x 10 to 14 and y 20 to 154, which includes the point (12, 100) used below.
    meter.setTopLeftPosition (10, 20);
    giveImages (meter, true, true, true, true);
    meter.levelDb = 0.0f;

    VMBackground background;
    background.fillColour = juce::Colours::white;
    background.render (root, 100, 200);
    // The image is twice the logical size in both directions. It has to be white throughout even
    // though the meter is visible, has its images and has lit LEDs.
    EXPECT_TRUE (filledExactly (*background.renderedImage, { 0, 0, 200, 400 }, 0xffffffff));

    EXPECT_EQ (root.getComponentAt (12, 100), &under);
}
