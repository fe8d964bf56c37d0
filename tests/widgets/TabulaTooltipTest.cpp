/*
 * Checks how a tooltip cuts its box image into nine parts, where it places itself beside a target,
 * and what it paints. Each test builds an archive with or without the box, arrow and font, makes a
 * tooltip from it, calls showFor where the test needs a shown tooltip, and then reads fields or
 * painted pixels. Tests that paint set the bounds by hand after showFor, because they pass no
 * target to place it by. The images carry a known colour in each region, so a pixel tells which
 * part of the box it came from.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaTooltip.h"
#include "widgets/VMTooltipParent.h"

#include <vector>

using namespace widgettest;

namespace
{
// Is both a component and a VMTooltipParent, so it can hold the target and also take the tooltip
// as a child.
struct Host : juce::Component, VMTooltipParent
{
};

// Row by row from the top left, so index 4 is the centre and 7 the bottom edge. All nine differ,
// so swapped slices cannot pass.
const juce::uint32 regions[9] = { 0xffff0000, 0xff00ff00, 0xff0000ff,
                                  0xffffff00, 0xff00ffff, 0xffff00ff,
                                  0xff800000, 0xff008000, 0xff000080 };
const juce::uint32 arrowColour = 0xff404040;

// The box is always included; leaving out the arrow or the font lets a test see what the tooltip
// does without it.
Bytes archiveWith (const juce::Image& box, bool withArrow, bool withFont)
{
    std::vector<ArchiveEntry> entries { { "scale9_tooltip_box.png", pngOf (box) } };

    if (withArrow)
        entries.push_back ({ "scale9_tooltip_arrow.png", pngOf (16, 16, juce::Colour (arrowColour)) });

    if (withFont)
        entries.push_back ({ "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") });

    return makeArchive (entries);
}
} // namespace

TEST (TabulaTooltip, CutsItsBoxLikeAPlateAndLoadsArrowAndFont)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", archiveWith (positionCoded (96, 60), true, true)));
    TabulaTooltip tooltip (archive);

    EXPECT_EQ (tooltip.cornerWidth, 32.0f);
    // The middle of a 96 x 60 image is (48, 30), and its pixel gives the colour that fills the
    // centre.
    EXPECT_EQ (decodePosition (tooltip.centreColour), juce::Point<int> (48, 30));

    struct Slice
    {
        const char* name;
        const juce::Image& image;
        juce::Rectangle<int> source;
    };
    // The image is cut in thirds, so corners are 32 x 20. Edges are strips 2 pixels thick taken
    // near the middle: columns 47 and 48 for top and bottom, rows 28 and 29 on the left, but rows
    // 29 and 30 on the right.
    const std::vector<Slice> slices {
        { "topLeft", tooltip.topLeft, { 0, 0, 32, 20 } },
        { "leftEdge", tooltip.leftEdge, { 0, 28, 32, 2 } },
        { "bottomLeft", tooltip.bottomLeft, { 0, 40, 32, 20 } },
        { "topEdge", tooltip.topEdge, { 47, 0, 2, 20 } },
        { "bottomEdge", tooltip.bottomEdge, { 47, 40, 2, 20 } },
        { "topRight", tooltip.topRight, { 64, 0, 32, 20 } },
        { "rightEdge", tooltip.rightEdge, { 64, 29, 32, 2 } },
        { "bottomRight", tooltip.bottomRight, { 64, 40, 32, 20 } },
    };

    for (const auto& s : slices)
    {
        ASSERT_TRUE (s.image.isValid()) << s.name;
        // The first pixel encodes where the slice was cut and the bounds give its size, so one
        // comparison covers both.
        EXPECT_EQ (s.image.getBounds().withPosition (decodePosition (pixel (s.image, 0, 0))), s.source) << s.name;
    }

    EXPECT_TRUE (tooltip.arrowImage.isValid());
    EXPECT_FALSE (tooltip.arrowShown);
    // The tooltip's own font hides the base class member of the same name, which is why the checks
    // below reach that one as VMTooltip::font.
    EXPECT_EQ (tooltip.font.getHeight(), 14.0f);
    EXPECT_TRUE (tooltip.font.getTypefaceName().startsWith ("Overpass")) << tooltip.font.getTypefaceName();
    // What an owner measures texts with stays the default font.
    EXPECT_EQ (tooltip.VMTooltip::font.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (tooltip.VMTooltip::font.getHeight(), juce::Font().getHeight());
}

TEST (TabulaTooltip, WithoutAssetsHasNoBoxNoArrowAndTheDefaultFont)
{
    AssetArchive archive ({});
    TabulaTooltip tooltip (archive);
    EXPECT_EQ (tooltip.cornerWidth, 0.0f);
    EXPECT_EQ (tooltip.centreColour, 0u);
    EXPECT_FALSE (tooltip.topLeft.isValid());
    EXPECT_FALSE (tooltip.arrowImage.isValid());
    EXPECT_EQ (tooltip.font.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_EQ (tooltip.font.getHeight(), 14.0f);

    // Painting draws the text alone.
    tooltip.showFor (nullptr, 60, 15, VMPlacement::Top, 2, {}, 36);
    // The size that showFor would ask for: 60 + 5 wide and 36 high.
    tooltip.setBounds (0, 0, 65, 36);
    const auto empty = paintComponent (tooltip);
    EXPECT_TRUE (filledExactly (empty, { 0, 0, 65, 36 }, 0u));

    tooltip.setText ("50%");
    const auto withText = paintComponent (tooltip);
    int ink = 0;

    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 65; ++x)
            ink += pixel (withText, x, y) != 0u ? 1 : 0;

    // A low bound on purpose: how many pixels the default font covers depends on the platform.
    EXPECT_GT (ink, 10);
}

TEST (TabulaTooltip, IsFiveWiderThanAskedAndAlways36High)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", archiveWith (ninePatch (30, 30, regions), true, true)));

    struct Case
    {
        // Placement 0 is above the target, 1 to its right and 2 below. For the first case the
        // width is 55 + 5 = 60, centred on x = 120, so the left is 90; the top is 50 - 2 - 36 =
        // 12. To the right, x is 100 + 40 + 2 = 142 and y is 70 - 18 = 52. The case with height
        // 100 shows that the height asked for is ignored.
        int width, height, placement;
        juce::Rectangle<int> expected;
    };
    // The target is 40 x 40 at (100, 50); the editor asks for the measured width + 6
    // and a height of 15, above the control with a margin of 2.
    const std::vector<Case> cases {
        { 55, 15, 0, { 90, 12, 60, 36 } },
        { 55, 100, 0, { 90, 12, 60, 36 } },
        { 55, 15, 2, { 90, 92, 60, 36 } },
        { 56, 15, 1, { 142, 52, 61, 36 } },
    };

    for (const auto& c : cases)
    {
        Host host;
        juce::Component target;
        host.addAndMakeVisible (target);
        target.setBounds (100, 50, 40, 40);

        TabulaTooltip tooltip (archive);
        tooltip.showFor (&target, c.width, c.height, static_cast<VMPlacement> (c.placement), 2, {}, 36);
        EXPECT_EQ (tooltip.getBounds(), c.expected) << c.width << " " << c.height << " " << c.placement;
        // Nobody added the tooltip to the host; showFor did it, starting from the target.
        EXPECT_EQ (tooltip.getParentComponent(), &host);
        EXPECT_TRUE (tooltip.arrowShown);
        EXPECT_TRUE (tooltip.shown);
        EXPECT_TRUE (tooltip.isTimerRunning());

        // The arrow stays once shown, also after fading out.
        tooltip.shown = false;
        // The callback is called directly, so the fade needs no message loop or waiting. Twenty
        // calls must be enough for it to finish and stop its own timer.
        for (int i = 0; i < 20; ++i)
            tooltip.timerCallback();
        EXPECT_TRUE (tooltip.arrowShown);
        EXPECT_FALSE (tooltip.isTimerRunning());
    }
}

TEST (TabulaTooltip, PaintsTheNineSliceBoxAtItsOwnScaleWithTheArrowBelow)
{
    // A 30 x 30 box image: corners 10 x 10. The tooltip is 60 x 36.
    struct Case
    {
        const char* what;
        bool withArrow;
        bool showFirst;
        bool arrowVisible;
    };
    // The arrow needs both an image and an earlier showFor; the first and last case each lack one
    // of them.
    const std::vector<Case> cases {
        { "before it was ever shown: no arrow", true, false, false },
        { "after showFor: arrow", true, true, true },
        { "no arrow image", false, true, false },
    };

    for (const auto& c : cases)
    {
        TempFolder folder;
        AssetArchive archive (folder.write ("a.vma", archiveWith (ninePatch (30, 30, regions), c.withArrow, true)));
        TabulaTooltip tooltip (archive);

        if (c.showFirst)
            tooltip.showFor (nullptr, 55, 15, VMPlacement::Top, 2, {}, 36);

        tooltip.setBounds (0, 0, 60, 36);
        const auto image = paintComponent (tooltip);

        struct Region
        {
            const char* what;
            juce::Rectangle<int> bounds;
            juce::uint32 colour;
        };
        // The corners keep their 10 x 10 pixels and only the parts between them stretch, to 60 -
        // 20 = 40 across and 36 - 20 = 16 down. The bottom edge is left to the loop below, as the
        // arrow may cover part of it.
        const std::vector<Region> expected {
            { "top-left", { 0, 0, 10, 10 }, regions[0] },
            { "top", { 10, 0, 40, 10 }, regions[1] },
            { "top-right", { 50, 0, 10, 10 }, regions[2] },
            { "left", { 0, 10, 10, 16 }, regions[3] },
            { "centre", { 10, 10, 40, 16 }, regions[4] },
            { "right", { 50, 10, 10, 16 }, regions[5] },
            { "bottom-left", { 0, 26, 10, 10 }, regions[6] },
            { "bottom-right", { 50, 26, 10, 10 }, regions[8] },
        };

        for (const auto& e : expected)
            EXPECT_TRUE (filledExactly (image, e.bounds, e.colour, 3)) << c.what << ": " << e.what;

        // The bottom edge (10, 26, 40, 10), and over it the arrow: 16 x 16 drawn at
        // 8 x 8 into (26, 30), its upper part inside the box, the rest cut off.
        const juce::Rectangle<int> arrow (26, 30, 8, 6);

        for (int y = 26; y < 36; ++y)
            for (int x = 10; x < 50; ++x)
            {
                const auto expectedColour = arrow.contains (x, y) && c.arrowVisible ? arrowColour : regions[7];
                // ASSERT rather than EXPECT ends the test at the first wrong pixel instead of
                // reporting up to 400 of them.
                ASSERT_TRUE (nearColour (pixel (image, x, y), expectedColour, 3))
                    << c.what << " at " << x << ", " << y << ": " << juce::String::toHexString (pixel (image, x, y));
            }
    }
}

TEST (TabulaTooltip, TextIsDrawnInTheProductGreyWithItsOwnFont)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", archiveWith (ninePatch (30, 30, regions), false, true)));
    TabulaTooltip tooltip (archive);
    // With no box, and no arrow in the archive, every painted pixel belongs to the text.
    tooltip.setBoxImage ({}); // text alone, over nothing
    tooltip.showFor (nullptr, 75, 15, VMPlacement::Top, 2, {}, 36);
    tooltip.setBounds (0, 0, 80, 36);
    tooltip.setText ("6.00 Hz, 0.00%");
    const auto image = paintComponent (tooltip);

    // The limits start inside out, so if nothing is painted inkRight stays below inkLeft and the
    // ASSERT_GE after the loop fails.
    int inkLeft = 80, inkRight = -1, inkTop = 36, inkBottom = -1;
    bool sawTextColour = false;

    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (p.getAlpha() == 0)
                continue;

            inkLeft = std::min (inkLeft, x);
            inkRight = std::max (inkRight, x);
            inkTop = std::min (inkTop, y);
            inkBottom = std::max (inkBottom, y);
            // Only fully opaque pixels are compared, since the smoothed edges of glyphs are a
            // blend with the transparent background.
            sawTextColour = sawTextColour || (p.getAlpha() == 0xff && (p.getARGB() & 0xffffff) == 0x4a4a4a);
        }

    ASSERT_GE (inkRight, inkLeft);
    EXPECT_TRUE (sawTextColour);
    EXPECT_NEAR ((inkLeft + inkRight) / 2.0, 40.0, 2.0) << "centred";
    // The vertical tolerance is wider because the ink of these characters need not sit in the
    // middle of the line's height.
    EXPECT_NEAR ((inkTop + inkBottom) / 2.0, 18.0, 3.0) << "centred";
    EXPECT_LE (inkBottom - inkTop, 16) << "drawn at height 14";
    EXPECT_GE (inkBottom - inkTop, 8) << "drawn at height 14";
}
