/*
 * Checks what EQPlate takes from an archive and what it paints when VMBackground renders the
 * component tree holding it. The archive is built in a temporary folder from flat images in
 * colours of their own, so a rendered pixel tells which asset it came from. The plate is set up
 * from the archive, placed in a parent and rendered over white, and the image is then searched for
 * lines, panel and caption. Bounds are set in component units, while the rendered image and the
 * expected positions are twice as large.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/EQPlate.h"
#include "widgets/VMBackground.h"

#include <vector>

using namespace widgettest;

namespace
{
const juce::uint32 white = 0xffffffff;
const juce::uint32 linesColour = 0xff2080ff;
const juce::uint32 panelColour = 0xffff0000;

// The panel image is present although the plate must not draw it; without it, finding no panel
// pixels would prove nothing.
Bytes fullArchive()
{
    return makeArchive ({ { "vonta/eq_lines.png", pngOf (300, 40, juce::Colour (linesColour)) },
                          { "scale9_panel.png", pngOf (30, 30, juce::Colour (panelColour)) },
                          { "fonts/overpass-semibold.ttf", fontFile ("Overpass_600SemiBold.ttf") } });
}

// Counts exact matches only, so pixels blended at an edge are left out.
int countPixels (const juce::Image& image, juce::uint32 colour)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += pixel (image, x, y) == colour ? 1 : 0;

    return n;
}
} // namespace

TEST (EQPlate, SetupGivesTheEqCaptionAndLinesButNoPanel)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", fullArchive()));

    EQPlate plate;
    EXPECT_TRUE (plate.showLines);
    // The lines image comes from setup, while showLines is already on before it.
    EXPECT_FALSE (plate.linesImage.isValid());

    plate.setup (archive);
    EXPECT_EQ (plate.label, "EQ");
    ASSERT_TRUE (plate.linesImage.isValid());
    EXPECT_EQ (plate.linesImage.getWidth(), 300);
    EXPECT_EQ (plate.linesImage.getHeight(), 40);
    // A third of the 30 pixel wide panel image.
    EXPECT_EQ (plate.cornerWidth, 10.0f) << "the panel is still cut";
    EXPECT_FALSE (plate.drawPanel);
    EXPECT_TRUE (plate.drawLabel);
    // Both start as true, so reading false shows that the plate really turned clicks off.
    bool clicks = true, childClicks = true;
    plate.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    EXPECT_EQ (plate.textStyle.colour, 0xff4a4a4au);
    EXPECT_EQ (plate.textStyle.fontHeight, 30.0f);
    EXPECT_EQ (plate.textStyle.placement, VMPlacement::Top);
    EXPECT_EQ (plate.textStyle.offset, juce::Point<float> (0, 38));
    EXPECT_TRUE (plate.textStyle.font.getTypefaceName().startsWith ("Overpass")) << plate.textStyle.font.getTypefaceName();
}

TEST (EQPlate, LinesSitAcrossTheAreaBelowTheCaptionMiddle)
{
    TempFolder folder;
    const auto path = folder.write ("a.vma", fullArchive());

    struct Case
    {
        const char* what;
        juce::Point<int> groupPosition; // the plate sits in a plain group here
        bool showLines;
        // The lines' top edge lies on the caption's middle: 260 + 20.5 = 280.5. In the nested case
        // the origin is (150 x 2) = 300 down, which gives 320.5, while x stays at 1050 because the
        // group's own offset does not count across. Both are unused when the lines are hidden.
        float linesX, linesY;           // expected top-left of the lines, doubled coordinates
    };
    // The plate is at (496, 130), 208 x 85, in its group: area (992, 260, 416, 170).
    // The caption box is 35 high at origin.y - 35 + 38, so its middle is 20.5 below
    // the origin; the lines are centred in the area: 992 + (416 - 300) / 2 = 1050.
    const std::vector<Case> cases {
        { "large layout", { 0, 0 }, true, 1050.0f, 280.5f },
        { "lines hidden, as in the small layout", { 0, 0 }, false, 0, 0 },
        // Nested: across from the area (parent-relative), down from the caption
        // (which follows the origin).
        { "nested in a group at (10, 20)", { 10, 20 }, true, 1050.0f, 320.5f },
    };

    for (const auto& c : cases)
    {
        AssetArchive archive (path);
        juce::Component root, group;
        EQPlate plate;
        plate.setup (archive);
        // Set after setup, so the case has the last word on whether lines are drawn.
        plate.showLines = c.showLines;
        root.addAndMakeVisible (group);
        group.setBounds (c.groupPosition.x, c.groupPosition.y, 1000, 300);
        group.addAndMakeVisible (plate);
        plate.setBounds (496, 130, 208, 85);

        VMBackground background;
        background.fillColour = juce::Colour (white);
        background.render (root, 1024, 335);
        const auto& image = *background.renderedImage;

        EXPECT_EQ (countPixels (image, panelColour), 0) << c.what << ": no panel";

        if (! c.showLines)
        {
            EXPECT_EQ (countPixels (image, linesColour), 0) << c.what;
            continue;
        }

        // Whole rows and columns inside the lines, clear of the caption in the middle;
        // the half-pixel top row is blended, the one above it untouched.
        const int left = (int) c.linesX;
        // Cuts 280.5 to 280, the blended row. Rows 281 to 319 are then fully covered, and row 320
        // is blended again.
        const int top = (int) c.linesY;

        // The outer 60 columns on each side, 1050 to 1109 and 1290 to 1349 in the large layout;
        // the 180 between them may hold caption pixels.
        for (const auto& part : { juce::Rectangle<int> (left, top + 1, 60, 38), juce::Rectangle<int> (left + 240, top + 1, 60, 38) })
            for (int y = part.getY(); y < part.getBottom(); ++y)
                for (int x = part.getX(); x < part.getRight(); ++x)
                    ASSERT_EQ (pixel (image, x, y), linesColour) << c.what << " at " << x << ", " << y;

        for (const int x0 : { left, left + 240 })
            for (int x = x0; x < x0 + 60; x += 3)
            {
                EXPECT_EQ (pixel (image, x, top - 1), white) << c.what;
                // One row further than the height of 40 suggests, since the half-pixel start makes
                // the lines spill into row top + 40.
                EXPECT_EQ (pixel (image, x, top + 41), white) << c.what;
            }

        for (int y = top + 1; y < top + 40; y += 5)
        {
            EXPECT_EQ (pixel (image, left - 1, y), white) << c.what;
            // The lines start on a whole pixel across, so the columns right beside them, 1049 and
            // 1350, must be pure white.
            EXPECT_EQ (pixel (image, left + 300, y), white) << c.what;
        }
    }
}

TEST (EQPlate, CaptionIsDrawnInsideThePlateEvenWithoutAssets)
{
    for (const bool withArchive : { true, false })
    {
        TempFolder folder;
        AssetArchive archive (withArchive ? folder.write ("a.vma", fullArchive()) : juce::String());
        juce::Component root;
        EQPlate plate;
        plate.setup (archive);
        root.addAndMakeVisible (plate);
        plate.setBounds (234, 37, 160, 67);
        // With the lines hidden and no panel drawn, whatever is not white must be caption.
        plate.showLines = false;

        VMBackground background;
        background.fillColour = juce::Colour (white);
        background.render (root, 570, 177);
        const auto& image = *background.renderedImage;

        // The caption box: 35 high from 3 below the plate's top (offset 38 - height 35).
        const auto box = plate.getLabelBounds ({ 468, 74, 320, 134 }, { 468, 74 });
        EXPECT_FLOAT_EQ (box.getY(), 77.0f);
        int inside = 0, outside = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixel (image, x, y) != white)
                    ++(box.getSmallestIntegerContainer().contains (x, y) ? inside : outside);

        EXPECT_GT (inside, 30) << withArchive;
        EXPECT_EQ (outside, 0) << withArchive;
    }
}
