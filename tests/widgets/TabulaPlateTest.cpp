/*
 * Tests a panel drawn from nine parts of one picture: four corners, four edge strips and a centre
 * colour. setPanelImage cuts the parts, either called directly or through loadPanelImage with an
 * archive entry, and painting the plate into a VMBackground puts them together at another size.
 * The cutting tests use pictures whose pixels encode their own position, while the drawing tests
 * use nine flat colours, so both kinds can tell where a pixel came from. The rendered image has
 * twice the component's dimensions, so expected rectangles are given in doubled coordinates.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaPlate.h"
#include "widgets/VMBackground.h"

#include <vector>

using namespace widgettest;

namespace
{
// Row by row: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
const juce::uint32 regions[9] = { 0xffff0000, 0xff00ff00, 0xff0000ff,
                                  0xffffff00, 0xff00ffff, 0xffff00ff,
                                  0xff800000, 0xff008000, 0xff000080 };
const juce::uint32 white = 0xffffffff;

// Uses a pointer to member instead of a pointer to an image, so one table can be applied to
// whichever plate the test has just built. An empty source rectangle means that the slice must be
// a null image.
struct SliceBounds
{
    const char* name;
    const juce::Image TabulaPlate::*slice;
    juce::Rectangle<int> source;
};

// Every slice is a view of the source rectangle its first pixel names.
void expectSlices (const TabulaPlate& plate, const std::vector<SliceBounds>& expected, const char* what)
{
    for (const auto& e : expected)
    {
        const auto& slice = plate.*(e.slice);

        if (e.source.isEmpty())
        {
            EXPECT_FALSE (slice.isValid()) << what << ": " << e.name;
            continue;
        }

        ASSERT_TRUE (slice.isValid()) << what << ": " << e.name;
        // The first pixel of a position-coded picture decodes to its source coordinates. Moving
        // the slice's bounds there rebuilds the source rectangle, so position and size are
        // compared in one step.
        EXPECT_EQ (slice.getBounds().withPosition (decodePosition (pixel (slice, 0, 0))), e.source)
            << what << ": " << e.name;
        // The last pixel too, so a view that is the right size but starts elsewhere
        // in a repeating picture is caught.
        EXPECT_EQ (decodePosition (pixel (slice, slice.getWidth() - 1, slice.getHeight() - 1)),
                   e.source.getBottomRight() - juce::Point<int> (1, 1))
            << what << ": " << e.name;
    }
}

juce::Image renderRoot (juce::Component& root, float width, float height)
{
    VMBackground background;
    // An opaque fill gives pixels that no component paints a known colour to compare with.
    background.fillColour = juce::Colour (white);
    background.render (root, width, height);
    // The background is local and goes away on return, so the caller gets a copy with pixels of
    // its own.
    return background.renderedImage->createCopy();
}
} // namespace

// Both drawing flags start out true, so a plate shows panel and caption unless its owner switches
// them off; with no slices and no corner width there is simply no panel yet.
TEST (TabulaPlate, ConstructsEmptyAndDrawingEverything)
{
    TabulaPlate plate;
    EXPECT_EQ (plate.centreColour, 0u);
    EXPECT_EQ (plate.cornerWidth, 0.0f);
    EXPECT_TRUE (plate.drawPanel);
    EXPECT_TRUE (plate.drawLabel);

    for (const auto* slice : { &plate.topEdge, &plate.leftEdge, &plate.rightEdge, &plate.bottomEdge,
                               &plate.topLeft, &plate.topRight, &plate.bottomLeft, &plate.bottomRight })
        EXPECT_FALSE (slice->isValid());
}

TEST (TabulaPlate, CutsThirdsCornersTwoPixelStripsAndTheMiddleColour)
{
    struct Case
    {
        int width, height;
        float cornerWidth;
        std::vector<SliceBounds> slices;
        juce::Point<int> centre;
    };
    // Corners are a third of each side: 96 / 3 = 32 and 60 / 3 = 20. The strips are 2 px thick and
    // sit near the middle: top and bottom start at 96 / 2 - 1 = 47, the right one at 60 / 2 - 1 =
    // 29, but the left one a pixel higher, at 28. The centre colour comes from (width / 2, height
    // / 2). At 100 wide the right corner spans 66 to 98, which leaves column 99 unused.
    const std::vector<Case> cases {
        { 96, 60, 32.0f,
          { { "topLeft", &TabulaPlate::topLeft, { 0, 0, 32, 20 } },
            { "leftEdge", &TabulaPlate::leftEdge, { 0, 28, 32, 2 } },
            { "bottomLeft", &TabulaPlate::bottomLeft, { 0, 40, 32, 20 } },
            { "topEdge", &TabulaPlate::topEdge, { 47, 0, 2, 20 } },
            { "bottomEdge", &TabulaPlate::bottomEdge, { 47, 40, 2, 20 } },
            { "topRight", &TabulaPlate::topRight, { 64, 0, 32, 20 } },
            { "rightEdge", &TabulaPlate::rightEdge, { 64, 29, 32, 2 } },
            { "bottomRight", &TabulaPlate::bottomRight, { 64, 40, 32, 20 } } },
          { 48, 30 } },
        // Sizes that do not divide by 3 or 2: every division truncates, and the last
        // column and row belong to no slice.
        { 100, 61, 33.0f,
          { { "topLeft", &TabulaPlate::topLeft, { 0, 0, 33, 20 } },
            { "leftEdge", &TabulaPlate::leftEdge, { 0, 28, 33, 2 } },
            { "bottomLeft", &TabulaPlate::bottomLeft, { 0, 40, 33, 20 } },
            { "topEdge", &TabulaPlate::topEdge, { 49, 0, 2, 20 } },
            { "bottomEdge", &TabulaPlate::bottomEdge, { 49, 40, 2, 20 } },
            { "topRight", &TabulaPlate::topRight, { 66, 0, 33, 20 } },
            { "rightEdge", &TabulaPlate::rightEdge, { 66, 29, 33, 2 } },
            { "bottomRight", &TabulaPlate::bottomRight, { 66, 40, 33, 20 } } },
          { 50, 30 } },
        // Too small for corners: nothing but the middle pixel is left.
        { 2, 2, 0.0f,
          { { "topLeft", &TabulaPlate::topLeft, {} },
            { "leftEdge", &TabulaPlate::leftEdge, {} },
            { "topEdge", &TabulaPlate::topEdge, {} },
            { "rightEdge", &TabulaPlate::rightEdge, {} },
            { "bottomRight", &TabulaPlate::bottomRight, {} } },
          { 1, 1 } },
    };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.width) + " x " + juce::String (c.height);
        TabulaPlate plate;
        plate.setPanelImage (positionCoded (c.width, c.height)); // a temporary: the slices keep its pixels

        EXPECT_EQ (plate.cornerWidth, c.cornerWidth) << what;
        EXPECT_EQ (decodePosition (plate.centreColour), c.centre) << what;
        expectSlices (plate, c.slices, what.toRawUTF8());
    }
}

// Loads a good picture first, so that the null image has something to clear; on a fresh plate the
// same checks would pass without any work being done.
TEST (TabulaPlate, MissingPanelImageLeavesNothingToDraw)
{
    TabulaPlate plate;
    plate.setPanelImage (ninePatch (96, 60, regions));
    ASSERT_TRUE (plate.topLeft.isValid());

    // A later null image replaces every slice, as a missing asset does.
    plate.setPanelImage ({});
    EXPECT_EQ (plate.cornerWidth, 0.0f);
    EXPECT_EQ (plate.centreColour, 0u);

    for (const auto* slice : { &plate.topEdge, &plate.leftEdge, &plate.rightEdge, &plate.bottomEdge,
                               &plate.topLeft, &plate.topRight, &plate.bottomLeft, &plate.bottomRight })
        EXPECT_FALSE (slice->isValid());

    juce::Component root;
    root.addAndMakeVisible (plate);
    plate.setBounds (5, 10, 200, 100);
    // The plate is visible and has a real size here, so the entirely white 600 x 300 picture shows
    // that painting with no slices draws nothing.
    EXPECT_TRUE (filledExactly (renderRoot (root, 300, 150), { 0, 0, 600, 300 }, white));
}

TEST (TabulaPlate, LoadsItsPanelFromTheArchiveAndLetsTheMouseThrough)
{
    TempFolder folder;
    // The two archives differ only in the case of the entry's extension, which shows that entries
    // are looked up case-sensitively.
    const auto withPanel = folder.write ("with.vma", makeArchive ({ { "scale9_panel.png", pngOf (ninePatch (96, 60, regions)) } }));
    const auto withoutPanel = folder.write ("without.vma", makeArchive ({ { "scale9_panel.PNG", pngOf (ninePatch (96, 60, regions)) } }));

    struct Case
    {
        const char* what;
        juce::String path;
        float cornerWidth;
        juce::uint32 centre;
    };
    const std::vector<Case> cases {
        { "panel in the archive", withPanel, 32.0f, regions[4] },
        { "name differs in case only", withoutPanel, 0.0f, 0u },
        { "no archive", {}, 0.0f, 0u },
    };

    for (const auto& c : cases)
    {
        AssetArchive archive (c.path);
        juce::Component root, under;
        TabulaPlate plate;
        root.setBounds (0, 0, 300, 200);
        // getComponentAt skips invisible components, so the root has to be visible for the hit
        // tests to find anything.
        root.setVisible (true);
        root.addAndMakeVisible (under);
        under.setBounds (0, 0, 300, 200);
        // Added after under, so the plate lies on top and would receive the click if it accepted
        // one.
        root.addAndMakeVisible (plate);
        plate.setBounds (10, 10, 100, 100);
        // Before loading, the plate still catches the mouse. This makes the later check
        // meaningful: loadPanelImage is what lets clicks through, and it must do so even when no
        // picture is found.
        ASSERT_EQ (root.getComponentAt (50, 50), &plate);

        plate.loadPanelImage (archive);
        EXPECT_EQ (plate.cornerWidth, c.cornerWidth) << c.what;
        EXPECT_EQ (plate.centreColour, c.centre) << c.what;
        EXPECT_EQ (root.getComponentAt (50, 50), &under) << c.what << ": a plate never takes a click";
    }
}

TEST (TabulaPlate, DrawsSquareCornersStretchedEdgesAndAFlatMiddleIntoItsArea)
{
    // A 96 x 60 panel into the area (10, 20, 400, 200): the plate at (5, 10), 200 x 100.
    juce::Component root;
    TabulaPlate plate;
    plate.setPanelImage (ninePatch (96, 60, regions));
    root.addAndMakeVisible (plate);
    plate.setBounds (5, 10, 200, 100);
    const auto image = renderRoot (root, 300, 150);

    struct Region
    {
        const char* what;
        juce::Rectangle<int> bounds;
        juce::uint32 colour;
    };
    // cornerWidth, 96 / 3 = 32, is used for both sides of a drawn corner, so the 32 x 20 source
    // corners come out as 32 x 32 squares. What remains of the 400 x 200 area is 336 x 136 for the
    // centre, and the edges stretch along those lengths.
    const std::vector<Region> expected {
        { "top-left corner", { 10, 20, 32, 32 }, regions[0] },
        { "top edge", { 42, 20, 336, 32 }, regions[1] },
        { "top-right corner", { 378, 20, 32, 32 }, regions[2] },
        { "left edge", { 10, 52, 32, 136 }, regions[3] },
        { "centre", { 42, 52, 336, 136 }, regions[4] },
        { "right edge", { 378, 52, 32, 136 }, regions[5] },
        { "bottom-left corner", { 10, 188, 32, 32 }, regions[6] },
        { "bottom edge", { 42, 188, 336, 32 }, regions[7] },
        { "bottom-right corner", { 378, 188, 32, 32 }, regions[8] },
    };

    for (const auto& e : expected)
        EXPECT_TRUE (filledExactly (image, e.bounds, e.colour, 3)) << e.what;

    // Nothing outside the area.
    EXPECT_TRUE (allPixels (image, { 0, 0, 600, 20 }, white));
    // The area ends at y = 20 + 200 = 220 and x = 10 + 400 = 410. These bands surround it
    // completely, so paint spilling over on one side is noticed.
    EXPECT_TRUE (allPixels (image, { 0, 220, 600, 80 }, white));
    EXPECT_TRUE (allPixels (image, { 0, 20, 10, 200 }, white));
    EXPECT_TRUE (allPixels (image, { 410, 20, 190, 200 }, white));
}

// The plate's own bounds, doubled, decide where it is drawn, and the group's offset does not
// count: (5, 10) gives (10, 20), while (40 + 5, 30 + 10) would give (90, 80).
TEST (TabulaPlate, IsPlacedByItsAreaNotByItsOrigin)
{
    // Inside a group at (40, 30) the origin is (90, 80) but the area (10, 20): an
    // owner that embeds a plate relies on the area.
    juce::Component root, group;
    TabulaPlate plate;
    plate.setPanelImage (ninePatch (30, 30, regions));
    root.addAndMakeVisible (group);
    group.setBounds (40, 30, 200, 100);
    group.addAndMakeVisible (plate);
    plate.setBounds (5, 10, 50, 40);
    const auto image = renderRoot (root, 300, 150);

    EXPECT_TRUE (filledExactly (image, { 10, 20, 10, 10 }, regions[0], 3));
    EXPECT_TRUE (filledExactly (image, { 20, 30, 80, 60 }, regions[4], 3));
    // The 30 x 30 picture has 10 px corners, so the last one starts at 10 + 100 - 10 = 100 and 20
    // + 80 - 10 = 90.
    EXPECT_TRUE (filledExactly (image, { 100, 90, 10, 10 }, regions[8], 3));
    // This pixel would lie in the plate's centre if the plate were drawn at (90, 80), so white
    // here rules out a second copy or a shifted one.
    EXPECT_EQ (pixel (image, 150, 130), white);
}

TEST (TabulaPlate, PanelAndCaptionCanEachBeLeftOut)
{
    struct Case
    {
        bool drawPanel, drawLabel;
    };
    // The four combinations show that the flags are independent: neither one may switch the other
    // part on or off.
    const std::vector<Case> cases { { true, true }, { false, true }, { true, false }, { false, false } };

    for (const auto& c : cases)
    {
        juce::Component root;
        TabulaPlate plate;
        plate.setPanelImage (ninePatch (30, 30, regions));
        plate.label = "PANEL";
        plate.textStyle = VMTextStyle (0xff000000, 20.0f, juce::Font(), VMPlacement::Bottom); // below the plate
        plate.drawPanel = c.drawPanel;
        plate.drawLabel = c.drawLabel;
        root.addAndMakeVisible (plate);
        plate.setBounds (20, 10, 100, 40);
        const auto image = renderRoot (root, 200, 100);

        // The plate covers (40, 20, 200, 80) in the picture, so (120, 50) is in its centre and has
        // that colour exactly when the panel is drawn.
        EXPECT_EQ (pixel (image, 120, 50) == regions[4], c.drawPanel) << c.drawPanel << c.drawLabel;

        int captionPixels = 0;

        // The plate ends at y = 20 + 80 = 100, so from this row down only the caption can leave
        // pixels that are not white.
        for (int y = 100; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                captionPixels += pixel (image, x, y) != white ? 1 : 0;

        EXPECT_EQ (captionPixels > 20, c.drawLabel) << c.drawPanel << c.drawLabel;
    }
}
