/*
 * Checks how a background is composed and which calls it makes on the way. The tests build a small
 * component tree, hand its root and a content size to render, then look either at pixels of
 * renderedImage or at a log that recording elements share. Content units are doubled on the way to
 * the image, so expected numbers are mostly twice the component bounds. Fill, base image, delegate
 * and elements must be set before render, because the checks read the image that call produced.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/VMBackground.h"
#include "widgets/VMBackgroundElement.h"
#include "widgets/VMBackgroundLayer.h"
#include "widgets/VMDynamicImage.h"

#include <string>
#include <vector>

using namespace widgettest;

namespace
{
// One stage call on one element. The log keeps these in order of arrival, so the position of an
// entry is tested as well as its content.
struct Call
{
    std::string element;
    std::string stage;
    juce::Rectangle<float> area;
    juce::Point<float> origin;
};

// An element that records the compositor's calls instead of drawing.
struct RecordingElement : juce::Component, VMBackgroundElement
{
    // The log is kept by reference and shared by several elements, which gives one order across
    // the tree; the vector has to outlive them.
    RecordingElement (std::string n, std::vector<Call>& l) : name (std::move (n)), log (l) {}

    void renderImage (juce::Graphics&, juce::Rectangle<float> area, juce::Point<float> origin) override { log.push_back ({ name, "image", area, origin }); }
    void renderExtras (juce::Graphics&, juce::Rectangle<float> area, juce::Point<float> origin) override { log.push_back ({ name, "extras", area, origin }); }
    void renderLabel (juce::Graphics&, juce::Rectangle<float> area, juce::Point<float> origin) override { log.push_back ({ name, "label", area, origin }); }

    std::string name;
    std::vector<Call>& log;
};

struct RecordingLayer : RecordingElement, VMBackgroundLayer
{
    using RecordingElement::RecordingElement;
};

// A plain drawing element, as the widgets are.
struct PlainElement : juce::Component, VMBackgroundElement
{
};

struct PaintingDelegate : VMBackground::Delegate
{
    // The graphics context is already scaled when this runs: the 5 x 5 square at (10, 10) ends up
    // as 10 x 10 pixels at (20, 20).
    void paintBackground (juce::Graphics& g, float width, float height) override
    {
        calls.push_back ({ width, height });
        g.setColour (juce::Colours::red);
        g.fillRect (10, 10, 5, 5);
    }

    std::vector<std::pair<float, float>> calls;
};
} // namespace

TEST (Background, ComposesAtTwiceTheContentSizeTruncated)
{
    struct Case
    {
        float width, height;
        int imageWidth, imageHeight;
    };
    // The last two rows fix the order of doubling and truncating. 570.3 doubles to 1140.6 and
    // gives 1140, where rounding would give 1141; 570.9 doubles to 1141.8 and gives 1141, where
    // truncating first would give 1140.
    const std::vector<Case> cases {
        { 1024.0f, 335.0f, 2048, 670 },
        { 570.0f, 177.0f, 1140, 354 },
        { 570.3f, 177.4f, 1140, 354 },
        { 570.9f, 177.9f, 1141, 355 },
    };

    for (const auto& c : cases)
    {
        juce::Component root;
        VMBackground background;
        background.render (root, c.width, c.height);
        ASSERT_NE (background.renderedImage, nullptr);
        ASSERT_NE (background.dynamicImage, nullptr);
        // renderedImage points into dynamicImage instead of holding a copy, so it is valid no
        // longer than that object.
        EXPECT_EQ (background.renderedImage, &background.dynamicImage->image);
        EXPECT_EQ (background.renderedImage->getWidth(), c.imageWidth) << c.width;
        EXPECT_EQ (background.renderedImage->getHeight(), c.imageHeight) << c.height;
        EXPECT_EQ (background.renderedImage->getFormat(), juce::Image::ARGB);
    }
}

TEST (Background, FillsThenStretchesTheBaseImageThenLetsTheDelegatePaint)
{
    juce::Component root;
    VMBackground background;
    EXPECT_EQ (background.fillColour.getARGB(), 0xff7f7f7fu);
    EXPECT_EQ (background.renderedImage, nullptr);

    // Nothing but the fill.
    background.render (root, 50, 20);
    EXPECT_TRUE (filledExactly (*background.renderedImage, { 0, 0, 100, 40 }, 0xff7f7f7f));

    // A fully transparent fill draws nothing.
    background.fillColour = juce::Colour (0x00ffffff);
    // The previous render left grey here, so a zero pixel at the centre also shows that old
    // content does not survive.
    background.render (root, 50, 20);
    EXPECT_EQ (pixel (*background.renderedImage, 50, 20), 0u);

    // A base image of four solid quadrants is stretched over the whole image.
    juce::Image base = solid (20, 10, juce::Colours::black);
    base.clear ({ 10, 0, 10, 5 }, juce::Colours::white);
    base.clear ({ 0, 5, 10, 5 }, juce::Colours::blue);
    base.clear ({ 10, 5, 10, 5 }, juce::Colours::lime);
    // Yellow is none of the quadrant colours, so a spot the base image failed to cover would stand
    // out. The scale is ten: the sample at (20, 10) falls on base pixel (2, 1), away from the
    // borders where stretching may blend colours.
    background.fillColour = juce::Colours::yellow;
    background.baseImage = base;
    background.render (root, 100, 50);
    const auto& composed = *background.renderedImage;
    EXPECT_EQ (pixel (composed, 20, 10), 0xff000000u);
    EXPECT_EQ (pixel (composed, 180, 10), 0xffffffffu);
    EXPECT_EQ (pixel (composed, 20, 90), 0xff0000ffu);
    EXPECT_EQ (pixel (composed, 180, 90), 0xff00ff00u);

    // The delegate paints in content units; elements follow it.
    PaintingDelegate painter;
    background.delegate = &painter;
    background.baseImage = {};
    PlainElement element;
    element.setImage (solid (4, 4, juce::Colours::blue));
    element.setBounds (48, 23, 2, 2); // centre (49, 24) doubled: (98, 48)
    root.addAndMakeVisible (element);
    background.render (root, 100, 50);

    ASSERT_EQ (painter.calls.size(), 1u);
    EXPECT_EQ (painter.calls[0], std::make_pair (100.0f, 50.0f));
    EXPECT_TRUE (filledExactly (*background.renderedImage, { 20, 20, 10, 10 }, 0xffff0000));
    // The 4 x 4 image is drawn undoubled around (98, 48), so it starts at (96, 46).
    EXPECT_TRUE (filledExactly (*background.renderedImage, { 96, 46, 4, 4 }, 0xff0000ff));
}

TEST (Background, EachRenderReplacesTheComposition)
{
    juce::Component root;
    VMBackground background;
    background.fillColour = juce::Colours::red;
    background.render (root, 10, 10);
    ASSERT_EQ (background.renderedImage->getWidth(), 20);

    background.fillColour = juce::Colours::blue;
    // Wider but lower than the first render, so neither dimension can be carried over. Pixel (59,
    // 9) is the last one of the new 60 x 10 image and lies beyond the old width of 20.
    background.render (root, 30, 5);
    EXPECT_EQ (background.renderedImage->getWidth(), 60);
    EXPECT_EQ (background.renderedImage->getHeight(), 10);
    EXPECT_EQ (pixel (*background.renderedImage, 59, 9), 0xff0000ffu);
    EXPECT_EQ (background.fallbackImage.isValid(), false) << "render never touches the fallback";
}

TEST (Background, TreeWalkDrawsVisibleElementsWithDoubledPositions)
{
    std::vector<Call> log;

    RecordingElement root ("root", log); // the root's own element part is not drawn
    RecordingElement a ("a", log), b ("b", log), c ("c", log), d ("d", log), e ("e", log), f ("f", log);
    RecordingLayer layer ("layer", log);
    juce::Component group, hiddenGroup;

    // The root's own position must not leak into the origins: a is expected at (20, 40), not at
    // (34, 58), which adding (7, 9) would give.
    root.setBounds (7, 9, 500, 300);
    root.addAndMakeVisible (a);
    a.setBounds (10, 20, 30, 40);
    root.addAndMakeVisible (group); // a plain component: walked, not drawn
    group.setBounds (100, 50, 200, 100);
    group.addAndMakeVisible (b);
    b.setBounds (5, 6, 10, 10);
    b.addAndMakeVisible (c); // an element's children come after the element
    c.setBounds (1, 1, 4, 4);
    root.addChildComponent (hiddenGroup); // hides its whole subtree
    hiddenGroup.addAndMakeVisible (d);
    root.addChildComponent (e); // a hidden element
    root.addAndMakeVisible (layer); // drawn itself, children left out
    layer.setBounds (300, 0, 10, 12);
    layer.addAndMakeVisible (f);

    VMBackground background;
    background.render (root, 500, 300);

    struct Expected
    {
        const char* element;
        juce::Rectangle<float> area;
        juce::Point<float> origin;
    };
    // Origins add up the positions below the root and are then doubled: b gives (100 + 5) x 2 =
    // 210 and (50 + 6) x 2 = 112, and c adds its own (1, 1) for 212 and 114. The rows stand in the
    // order of the walk, parents before children.
    const std::vector<Expected> expected {
        { "a", { 20, 40, 60, 80 }, { 20, 40 } },
        { "b", { 10, 12, 20, 20 }, { 210, 112 } },  // area within its parent, origin within the root
        { "c", { 2, 2, 8, 8 }, { 212, 114 } },
        { "layer", { 600, 0, 20, 24 }, { 600, 0 } },
    };

    // Three stages per drawn element. The exact count also rules out entries from root, d, e and
    // f, and guards the indexing below.
    ASSERT_EQ (log.size(), expected.size() * 3);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const char* stages[] = { "image", "extras", "label" };

        for (size_t s = 0; s < 3; ++s)
        {
            // The stages of one element are adjacent, so b, at i = 1, owns entries 3 to 5; nothing
            // of another element may come in between.
            const auto& call = log[i * 3 + s];
            EXPECT_EQ (call.element, expected[i].element);
            EXPECT_EQ (call.stage, stages[s]) << expected[i].element;
            EXPECT_EQ (call.area, expected[i].area) << expected[i].element;
            EXPECT_EQ (call.origin, expected[i].origin) << expected[i].element;
        }
    }
}

TEST (BackgroundElement, ImageIsDrawnAtItsOwnSizeCentredByTheOrigin)
{
    struct Case
    {
        const char* what;
        juce::Point<int> groupPosition; // the element sits in a plain group at this position
        juce::Point<float> imageOffset;
        // The doubled element is 40 x 40 at (10, 10), centre (30, 30), so the 10 x 6 image starts
        // at (25, 27). The image offset counts in image pixels and is not doubled: (3, -2) gives
        // (28, 25). In the group at (40, 30) the origin is (90, 70), the centre (110, 90) and the
        // start (105, 87).
        juce::Rectangle<int> expected;
    };
    // The element is 20 x 20 at (5, 5) in its group; its image is 10 x 6.
    const std::vector<Case> cases {
        { "direct position", { 0, 0 }, { 0, 0 }, { 25, 27, 10, 6 } },
        { "moved by the image offset", { 0, 0 }, { 3, -2 }, { 28, 25, 10, 6 } },
        { "nested: placed by the origin, not the area", { 40, 30 }, { 0, 0 }, { 105, 87, 10, 6 } },
    };

    for (const auto& c : cases)
    {
        juce::Component root, group;
        PlainElement element;
        root.addAndMakeVisible (group);
        group.setBounds (c.groupPosition.x, c.groupPosition.y, 200, 100);
        group.addAndMakeVisible (element);
        element.setBounds (5, 5, 20, 20);
        element.setImage (solid (10, 6, juce::Colours::red));
        element.imageOffset = c.imageOffset;

        VMBackground background;
        background.fillColour = juce::Colours::white;
        background.render (root, 150, 80);
        EXPECT_TRUE (filledExactly (*background.renderedImage, c.expected, 0xffff0000)) << c.what;
    }
}

TEST (BackgroundElement, SetImageStoresThePixelSize)
{
    PlainElement element;
    EXPECT_FALSE (element.image.isValid());
    EXPECT_EQ (element.imageSize.width, 0.0f);

    element.setImage (solid (61, 33, juce::Colours::red));
    EXPECT_EQ (element.imageSize.width, 61.0f);
    EXPECT_EQ (element.imageSize.height, 33.0f);

    VMTextStyle style (0xff123456, 20.0f, juce::Font(), VMPlacement::Left);
    // Replaces image, caption and style in one call; an empty image brings the stored size back to
    // zero instead of leaving 61 x 33.
    element.setAppearance ({}, "GAIN", style);
    EXPECT_FALSE (element.image.isValid());
    EXPECT_EQ (element.imageSize.width, 0.0f);
    EXPECT_EQ (element.imageSize.height, 0.0f);
    EXPECT_EQ (element.label, "GAIN");
    EXPECT_EQ (element.textStyle.colour, 0xff123456u);
    EXPECT_EQ (element.textStyle.placement, VMPlacement::Left);
}

TEST (BackgroundElement, CaptionBoxFollowsThePlacement)
{
    PlainElement element;
    element.label = "DECAY";
    element.textStyle = VMTextStyle (0xff000000, 24.0f, juce::Font(), VMPlacement::Bottom);
    const float tw = element.textStyle.font.getStringWidthFloat ("DECAY");
    const float th = 29.0f;
    ASSERT_GT (tw, 0.0f);

    // Area 60 x 60, origin (100, 40); the area's position plays no part.
    const juce::Rectangle<float> area (7, 8, 60, 60);
    const juce::Point<float> origin (100, 40);

    struct Case
    {
        int placement;
        float x, y;
        // Matches JUCE's Justification flags. The text leans towards the element: above it the
        // flags are bottom plus centred (16 + 4 = 20), to its right they are left plus vertically
        // centred (1 + 32 = 33).
        int justification;
    };
    // The area spans 100 to 160 across and 40 to 100 down, centre (130, 70). Placement 0 sits on
    // top, with y = 40 - 29 = 11; placement 1 starts at the right edge, with y = 70 - 14.5 = 55.5.
    const std::vector<Case> cases {
        { 0, 130 - tw / 2, 40 - th, 20 },
        { 1, 160, 70 - th / 2, 33 },
        { 2, 130 - tw / 2, 100, 12 },
        { 3, 100 - tw, 70 - th / 2, 34 },
        { 4, 100, 40 - th, 17 },
        { 5, 160 - tw, 40 - th, 18 },
        { 6, 100, 100, 9 },
        { 7, 160 - tw, 100, 10 },
        { 8, 130 - tw / 2, 70 - th / 2, 36 },
        { 9, 0, 0, 36 }, // unknown placements sit at the offset alone
        { -1, 0, 0, 36 },
    };

    for (const auto& c : cases)
    {
        const auto placement = static_cast<VMPlacement> (c.placement);
        element.textStyle.placement = placement;

        // The offset shifts the box without resizing it, and for unknown placements it is the
        // whole position: (-3, 10).
        for (const auto offset : { juce::Point<float> (0, 0), juce::Point<float> (-3, 10) })
        {
            element.textStyle.offset = offset;
            const auto box = element.getLabelBounds (area, origin);
            EXPECT_FLOAT_EQ (box.getX(), c.x + offset.x) << c.placement;
            EXPECT_FLOAT_EQ (box.getY(), c.y + offset.y) << c.placement;
            EXPECT_FLOAT_EQ (box.getWidth(), tw) << c.placement;
            EXPECT_FLOAT_EQ (box.getHeight(), th) << c.placement;
        }

        EXPECT_EQ (VMBackgroundElement::labelJustification (placement), c.justification) << c.placement;
    }

    // The offset (-3, 10) from the last pass is still set, so this also shows that an empty
    // caption ignores it.
    element.label = {};
    EXPECT_TRUE (element.getLabelBounds (area, origin) == juce::Rectangle<float>());
}

TEST (BackgroundElement, CaptionIsDrawnInsideItsBoxOnly)
{
    const auto fontBytes = fontFile ("Overpass_600SemiBold.ttf");
    ASSERT_FALSE (fontBytes.empty());
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (fontBytes.data(), fontBytes.size()));

    for (const auto placement : { VMPlacement::Top, VMPlacement::Right, VMPlacement::BottomLeft, VMPlacement::Centre })
    {
        juce::Component root;
        PlainElement element;
        root.addAndMakeVisible (element);
        element.setBounds (100, 60, 40, 30);
        element.label = "EQ";
        element.textStyle = VMTextStyle (0xff000000, 30.0f, font, placement);
        // Set after the style, since assigning a whole VMTextStyle replaces the offset too.
        element.textStyle.offset = { 4, -6 };

        VMBackground background;
        background.fillColour = juce::Colours::white;
        background.render (root, 300, 200);

        // For a direct child of the root, area position and origin are equal, here (100, 60)
        // doubled. Rounding the box outwards counts partly covered edge pixels as inside.
        const auto box = element.getLabelBounds ({ 200, 120, 80, 60 }, { 200, 120 }).getSmallestIntegerContainer();
        int inside = 0;
        int outside = 0;
        const auto& image = *background.renderedImage;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixel (image, x, y) != 0xffffffffu)
                    ++(box.contains (x, y) ? inside : outside);

        // Without a minimum of ink, a caption that was not drawn at all would pass the check for
        // stray pixels.
        EXPECT_GT (inside, 50) << (int) placement;
        EXPECT_EQ (outside, 0) << (int) placement;
    }
}

TEST (BackgroundElement, ElementWithoutImageOrCaptionDrawsNothing)
{
    juce::Component root;
    PlainElement element;
    element.setBounds (10, 10, 50, 50);
    root.addAndMakeVisible (element);
    element.textStyle.placement = VMPlacement::Centre;

    VMBackground background;
    background.fillColour = juce::Colours::white;
    background.render (root, 100, 100);
    EXPECT_TRUE (filledExactly (*background.renderedImage, { 0, 0, 200, 200 }, 0xffffffff));
}
