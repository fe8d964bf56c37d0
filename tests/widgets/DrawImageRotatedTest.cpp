/*
 * Draws a small two-coloured image through drawImageRotated into a transparent software image and
 * reads single pixels back. The colours show which way the image was turned, and transparent
 * pixels show where it ends. Further tests pin the opacity left on the Graphics and the handling
 * of a null image.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/DrawImageRotated.h"

#include <vector>

using namespace widgettest;

namespace
{
// 20 x 10: the left half red, the right half blue.
juce::Image halves()
{
    juce::Image image (juce::Image::ARGB, 20, 10, true, juce::SoftwareImageType());
    image.clear ({ 0, 0, 10, 10 }, juce::Colours::red);
    image.clear ({ 10, 0, 10, 10 }, juce::Colours::blue);
    return image;
}

constexpr juce::uint32 red = 0xffff0000;
constexpr juce::uint32 blue = 0xff0000ff;
constexpr juce::uint32 none = 0x00000000;
} // namespace

TEST (DrawImageRotated, ScalesToTheAreaWidthAndTurnsAboutTheCentre)
{
    struct Probe
    {
        int x, y;
        juce::uint32 colour;
    };
    struct Case
    {
        const char* what;
        juce::Rectangle<float> area;
        float angle;
        std::vector<Probe> probes;
    };
    const float pi = juce::MathConstants<float>::pi;
    // Only the width sets the scale: an area 40 wide and 1 high doubles the 20 x 10 image to 40 x
    // 20, so (38, 18) is still blue. In the quarter turn the centre stays at (10, 5) and the image
    // covers x 5 to 15 and y -5 to 15, which leaves (3, 5) and (17, 5) empty.
    const std::vector<Case> cases {
        { "unscaled at the area's top left", { 5, 5, 20, 999 }, 0.0f,
          { { 5, 5, red }, { 14, 14, red }, { 15, 5, blue }, { 24, 14, blue }, { 4, 5, none }, { 25, 5, none }, { 5, 15, none } } },
        { "scaled by the width alone", { 0, 0, 40, 1 }, 0.0f,
          { { 1, 1, red }, { 18, 18, red }, { 21, 1, blue }, { 38, 18, blue }, { 39, 19, blue }, { 40, 5, none }, { 5, 20, none } } },
        { "half a turn swaps the halves", { 0, 0, 20, 10 }, pi,
          { { 2, 5, blue }, { 17, 5, red } } },
        { "a quarter turn clockwise stands the image up", { 0, 0, 20, 10 }, pi / 2,
          { { 10, 0, red }, { 10, 12, blue }, { 3, 5, none }, { 17, 5, none } } },
    };

    for (const auto& c : cases)
    {
        juce::Image target (juce::Image::ARGB, 60, 30, true, juce::SoftwareImageType());
        {
            // The Graphics lives in its own block, so drawing has ended before the pixels are
            // read.
            juce::Graphics g (target);
            drawImageRotated (g, halves(), c.area, 1.0f, c.angle);
        }

        for (const auto& p : c.probes)
            EXPECT_EQ (pixel (target, p.x, p.y), p.colour) << c.what << " at " << p.x << ", " << p.y;
    }
}

TEST (DrawImageRotated, OpacityStaysSetAfterwards)
{
    juce::Image target (juce::Image::ARGB, 40, 20, true, juce::SoftwareImageType());
    {
        juce::Graphics g (target);
        drawImageRotated (g, halves(), { 0, 0, 20, 10 }, 0.5f, 0.0f);
        // Drawn clear of the first image, so the alpha at (25, 15) comes from this call alone: 0.5
        // x 255 gives about 128.
        g.drawImageAt (halves(), 20, 10);
    }

    EXPECT_NEAR (target.getPixelAt (5, 5).getAlpha(), 128, 1);
    EXPECT_NEAR (target.getPixelAt (25, 15).getAlpha(), 128, 1) << "a later draw is half transparent too";
}

TEST (DrawImageRotated, NullImageDrawsNothing)
{
    juce::Image target (juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
    {
        juce::Graphics g (target);
        // A null image is 0 wide, so there is no usable scale from 10 / 0; the target has to stay
        // untouched.
        drawImageRotated (g, juce::Image(), { 0, 0, 10, 10 }, 1.0f, 1.0f);
    }

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (pixel (target, x, y), 0u);
}
