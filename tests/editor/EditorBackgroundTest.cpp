// The static picture the editor composes: title, corner picture, logo and version
// text, and what its paint shows.

#include "EditorTestSupport.h"

#include "widgets/VMDynamicImage.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;
using widgettest::filledExactly;
using widgettest::solid;

namespace
{
constexpr juce::uint32 red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff;

class EditorBackground : public ::testing::Test
{
protected:
    // Plain pictures in place of the art, so each shows where it lands; the
    // base picture is gone so only the fill lies under them.
    void usePlainPictures()
    {
        auto& e = *open.editor;
        e.background.baseImage = {};
        e.titleImage = solid (40, 20, juce::Colour (red));
        e.cornerImage = solid (60, 10, juce::Colour (green));
        e.logoImage = solid (30, 8, juce::Colour (blue));
    }

    // The composed background after a layout at that size, in its doubled pixels.
    // From 1032 wide on, the version text ends beyond the content's right edge and
    // covers none of the pictures.
    const juce::Image& composedAt (int width, int height)
    {
        open.editor->setSize (width, height);
        open.editor->resized(); // composes again even when the size is the same
        return *open.editor->background.renderedImage;
    }

    DataFolder data;
    OpenEditor open;
};
} // namespace

TEST_F (EditorBackground, PicturesSitAtTheirPlacesAtHalfTheirSize)
{
    usePlainPictures();
    const auto& large = composedAt (1024, 335);

    // Twice the content's units: the title at the top left, the corner at the top
    // right, the logo at (855, 321).
    EXPECT_TRUE (filledExactly (large, { 0, 0, 40, 20 }, red));
    EXPECT_TRUE (filledExactly (large, { 2048 - 60, 0, 60, 10 }, green));
    EXPECT_TRUE (filledExactly (large, { 1710, 642, 30, 8 }, blue));
}

TEST_F (EditorBackground, TheTitleFollowsItsPlacementInTheLargeLayoutOnly)
{
    usePlainPictures();
    struct Case { VMPlacement placement; juce::Rectangle<int> at; };
    const Case cases[] = {
        { VMPlacement::TopLeft, { 0, 0, 40, 20 } },
        { VMPlacement::TopRight, { 2008, 0, 40, 20 } },
        { VMPlacement::BottomLeft, { 0, 650, 40, 20 } },
        { VMPlacement::BottomRight, { 2008, 650, 40, 20 } },
    };
    open.editor->cornerShown = false;
    open.editor->logoImage = {};

    for (const auto& c : cases)
    {
        open.editor->titlePlacement = c.placement;
        EXPECT_TRUE (filledExactly (composedAt (1100, 335), c.at, red)) << (int) c.placement;
    }

    // Neither in the small layout nor when it is switched off.
    open.editor->titlePlacement = VMPlacement::TopLeft;
    EXPECT_NE (widgettest::pixel (composedAt (570, 177), 10, 10), red);
    open.editor->titleShown = false;
    EXPECT_NE (widgettest::pixel (composedAt (1024, 335), 10, 10), red);
}

TEST_F (EditorBackground, TheCornerPictureGoesWithThePresetBar)
{
    usePlainPictures();
    open.editor->presetBarAtTop = false;
    EXPECT_TRUE (filledExactly (composedAt (1100, 335), { 1988, 660, 60, 10 }, green));

    // Asking again changes nothing: the picture is not loaded a second time.
    const auto marker = open.editor->cornerImage;
    open.editor->presetBarAtTop = true;
    open.editor->setPresetBarUpperRight();
    EXPECT_TRUE (open.editor->cornerImage == marker);
    EXPECT_TRUE (filledExactly (composedAt (1024, 335), { 1988, 0, 60, 10 }, green));

    open.editor->cornerShown = false;
    EXPECT_NE (widgettest::pixel (composedAt (1024, 335), 2040, 4), green);
}

TEST_F (EditorBackground, TheLogoLiesOutsideTheSmallContent)
{
    usePlainPictures();
    const auto& small = composedAt (570, 177);
    for (int y = 0; y < small.getHeight(); ++y)
        for (int x = 0; x < small.getWidth(); ++x)
            ASSERT_NE (widgettest::pixel (small, x, y), blue) << x << ", " << y;
}

TEST_F (EditorBackground, TheVersionTextEndsEightUnitsFromTheEditorsRightEdge)
{
    // Ink of the version colour somewhere in a rectangle, in doubled pixels.
    const auto hasInk = [] (const juce::Image& image, juce::Rectangle<int> r)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    };

    open.editor->background.baseImage = {};
    open.editor->logoImage = {};
    const auto& large = composedAt (1024, 335);
    EXPECT_TRUE (hasInk (large, { 1940, 644, 92, 26 }));
    EXPECT_FALSE (hasInk (large, { 2032, 644, 16, 26 }));

    // Its rectangle follows the editor's width: 800 wide ends it at 792 units,
    // far outside the 570-unit content, so nothing of it shows.
    EXPECT_FALSE (hasInk (composedAt (800, 177), { 800, 300, 340, 54 }));
}

TEST_F (EditorBackground, TheVersionTextReadsTheVersion)
{
    open.editor->background.baseImage = {};
    open.editor->logoImage = {};
    const auto& large = composedAt (1024, 335);

    // The text drawn alone over the fill, as the composition draws it: doubled,
    // in the archive's regular face at 12, right-aligned in the bottom 14 units.
    AssetArchive archive (data.archiveFile().getFullPathName());
    const auto font = loadAssetFont (archive, "fonts/overpass-regular.ttf").withHeight (12.0f);
    const auto drawn = [&] (const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, large.getWidth(), large.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (open.editor->background.fillColour);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        g.setFont (font);
        g.setColour (juce::Colour (0xFF4A4A4A));
        g.drawText (text, juce::Rectangle<float> (0.0f, 335.0f - 14.0f, 1024.0f - 8.0f, 14.0f),
                    juce::Justification::centredRight, true);
        return image;
    };

    // The strip right of every control and caption, where only the text lies.
    const juce::Rectangle<int> strip (1800, 642, 248, 28);
    const auto shown = large.getClippedImage (strip).createCopy();
    EXPECT_TRUE (widgettest::sameImage (shown, drawn ("v1.1.0").getClippedImage (strip).createCopy()));
    EXPECT_FALSE (widgettest::sameImage (shown, drawn ("v1.1.1").getClippedImage (strip).createCopy()));
}

TEST_F (EditorBackground, PaintShowsTheCompositionOverTheContent)
{
    // At 1100 x 400 the content sits at (38, 32.5): the picture is drawn there,
    // unrounded, and the dark fill around it.
    usePlainPictures();
    open.editor->setSize (1100, 400);
    const auto shot = snapshot (*open.editor);
    EXPECT_EQ (widgettest::pixel (shot, 10, 10), 0xFF202020u);
    EXPECT_EQ (widgettest::pixel (shot, 1090, 390), 0xFF202020u);
    EXPECT_EQ (widgettest::pixel (shot, 45, 40), red);
    EXPECT_EQ (widgettest::pixel (shot, 40, 200), 0xFFD3E6F2u);
}

// The meters repaint their own small area many times a second: such a repaint must
// give exactly the pixels of a whole repaint there, at both layouts.
TEST_F (EditorBackground, APartRepaintedAloneMatchesTheWholeRepaint)
{
    for (const auto size : { juce::Point<int> (1024, 335), juce::Point<int> (570, 177) })
    {
        open.editor->setSize (size.x, size.y);
        const auto whole = snapshot (*open.editor);

        for (const auto part : { juce::Rectangle<int> (1003, 124, 5, 135), juce::Rectangle<int> (559, 36, 5, 135),
                                 juce::Rectangle<int> (621, 41, 61, 23) })
        {
            if (! whole.getBounds().contains (part))
                continue;
            juce::Image alone (juce::Image::ARGB, part.getWidth(), part.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (alone);
                g.setOrigin (-part.getPosition());
                open.editor->paintEntireComponent (g, true);
            }
            EXPECT_TRUE (widgettest::sameImage (alone, whole.getClippedImage (part).createCopy()))
                << size.x << " x " << size.y << ", " << part.toString();
        }
    }
}
