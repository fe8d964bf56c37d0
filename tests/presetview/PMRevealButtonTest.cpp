/*
 * Clicks in a preset bar and reads its painted pixels to check where presses go and how the bar
 * looks. The mouse tests share a fixture that puts one bar into a window and gives it an owner,
 * which logs the calls it receives and answers whether a previous or next preset exists. The paint
 * tests build bars of their own and need no window. A test sets the owner's answers before it
 * shows a preset, because the arrows' state depends on them. Text, arrows and background have
 * plain, distinct colours, so a pixel's value tells which part was drawn.
 */
#include "PMTestSupport.h"

#include "presetview/PMRevealButton.h"

using namespace pmtest;
using widgettest::pixel;

namespace
{
constexpr juce::uint32 validText = 0xff20c020, invalidText = 0xffe02020, backgroundColour = 0xff102030;

PresetBarStyle makeStyle (juce::Image background = {})
{
    // Loaded from a font file instead of by name, so the glyphs don't depend on the fonts
    // installed on the machine.
    const auto bytes = widgettest::fontFile ("OverpassMono_600SemiBold.ttf");
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (bytes.data(), bytes.size()));
    const auto normal = widgettest::solid (80, 80, juce::Colour (normalColour));
    const auto down = widgettest::solid (80, 80, juce::Colour (downColour));
    const auto disabled = widgettest::solid (80, 80, juce::Colour (disabledColour));
    // Both arrows get the same three images: a colour tells an arrow's state but not its side,
    // which the tests tell by position.
    return PresetBarStyle (font, 14.0f, background, juce::Colour (validText), juce::Colour (invalidText),
                           normal, down, disabled, normal, down, disabled, 40.0f, 40.0f);
}

PresetEntry entry (const juce::String& name, bool valid)
{
    PresetEntry e;
    e.name = name;
    e.isValid = valid;
    return e;
}

struct BarOwner : PMRevealButton::Delegate
{
    void revealButtonClicked() override { log.add ("reveal"); }
    void nextPresetClicked() override { log.add ("next"); }
    void previousPresetClicked() override { log.add ("previous"); }
    bool hasNextPreset() override { return next; }
    bool hasPreviousPreset() override { return previous; }

    CallLog log;
    bool previous = true, next = true;
};

// The smallest rectangle holding every pixel of the colour.
juce::Rectangle<int> extentOf (const juce::Image& image, juce::uint32 colour)
{
    // The first match replaces r, so the result doesn't depend on how a union treats the empty
    // start value. Matches at (5, 3) and (9, 4) give (5, 3, 5, 2). Without a match r stays empty,
    // which callers test for. Blended glyph edges differ from the colour and aren't counted.
    juce::Rectangle<int> r;
    bool any = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixel (image, x, y) == colour)
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                r = any ? r.getUnion (p) : p;
                any = true;
            }

    return r;
}

// The maximum is taken because glyph edges are partly transparent even in undimmed text; the most
// opaque pixel shows the opacity the text was drawn with.
int highestAlpha (const juce::Image& image, juce::Rectangle<int> within)
{
    int highest = 0;

    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            highest = std::max (highest, (int) image.getPixelAt (x, y).getAlpha());

    return highest;
}

// The product's 282 x 32 bar in a window of its own.
class PMRevealButtonMouse : public widgettest::MouseTest
{
protected:
    void SetUp() override
    {
        widgettest::MouseTest::SetUp();
        window.setBounds (0, 0, 320, 60);
        // The bar ends at y 42 of 60, which leaves room in the window below it for a release off
        // the bar.
        bar.setBounds (10, 10, 282, 32);
        window.addAndMakeVisible (bar);
    }

    juce::Image painted() { return widgettest::paintComponent (bar); }

    // The bar keeps a pointer to the owner and is a child of the window, so it is declared last
    // and destroyed first.
    BarOwner owner;
    juce::Component window;
    PMRevealButton bar { &owner, makeStyle() };
};
} // namespace

TEST_F (PMRevealButtonMouse, ClicksOnTheNameAndTheArrowsReachTheOwner)
{
    struct Case
    {
        const char* what;
        bool previous, next;   // what the owner answers when a preset is shown
        juce::Point<float> at; // in the bar
        std::vector<std::string> calls;
    };

    // The arrows are as wide as the bar is high, 32: the left one has columns 0 to 31, the right
    // one starts at 282 - 32 = 250, and the name has 32 to 249 between them.
    const std::vector<Case> cases {
        { "the name", true, true, { 141, 16 }, { "reveal" } },
        { "the name next to the arrow", true, true, { 33, 16 }, { "reveal" } },
        { "the left arrow", true, true, { 16, 16 }, { "previous" } },
        { "the right arrow", true, true, { 266, 16 }, { "next" } },
        { "the last column of the left arrow", true, true, { 31, 16 }, { "previous" } },
        { "the first column of the right arrow", true, true, { 250, 16 }, { "next" } },
        { "an inactive left arrow", false, true, { 16, 16 }, {} },
        { "an inactive right arrow", true, false, { 266, 16 }, {} },
        { "the name with both arrows inactive", false, false, { 141, 16 }, { "reveal" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner.previous = c.previous;
        owner.next = c.next;
        // Has to follow the owner's answers, or the arrows would keep the state of the case
        // before.
        bar.setCurrentPreset (entry ("Warm", true));
        widgettest::MouseDriver driver (window, bar);
        owner.log.calls.clear();

        driver.click (c.at);
        EXPECT_EQ (owner.log.calls, c.calls);
    }
}

TEST_F (PMRevealButtonMouse, APressOnTheNameReleasedOffTheBarOpensNothing)
{
    bar.setCurrentPreset (entry ("Warm", true));
    const auto idle = painted();
    widgettest::MouseDriver driver (window, bar);

    driver.press ({ 141, 16 });
    // Row 40 is below the 32-pixel bar but still inside the window, at y 50.
    driver.dragTo ({ 141, 40 });
    driver.release ({ 141, 40 });

    EXPECT_TRUE (owner.log.calls.empty());
    EXPECT_TRUE (sameImage (painted(), idle)) << "the name returns to full opacity";

    driver.press ({ 141, 16 });
    driver.release ({ 282, 16 }); // the right edge is outside
    EXPECT_TRUE (owner.log.calls.empty());
}

TEST_F (PMRevealButtonMouse, AnArrowPressDoesNotDimTheName)
{
    bar.setCurrentPreset (entry ("Warm", true));
    widgettest::MouseDriver driver (window, bar);

    driver.press ({ 16, 16 });
    // The area leaves out both arrows, whose opaque images would give 255 even if the name were
    // dimmed.
    EXPECT_EQ (highestAlpha (painted(), { 40, 0, 200, 32 }), 255);
    driver.release ({ 16, 16 });
}

TEST_F (PMRevealButtonMouse, WhilePressedTheBackgroundIsNotDimmed)
{
    PMRevealButton withBackground (&owner, makeStyle (widgettest::solid (10, 10, juce::Colour (backgroundColour))));
    // Both bars have the same bounds, so the fixture's own is hidden to leave one at that place.
    bar.setVisible (false);
    withBackground.setBounds (10, 10, 282, 32);
    window.addAndMakeVisible (withBackground);
    withBackground.setCurrentPreset (entry ("Warm", true));
    widgettest::MouseDriver driver (window, withBackground);

    driver.press ({ 141, 16 });
    // Columns 40 to 49 lie between the left arrow and the short centred name, so they show nothing
    // but background.
    EXPECT_TRUE (widgettest::allPixels (widgettest::paintComponent (withBackground), { 40, 0, 10, 32 }, backgroundColour));
    driver.release ({ 141, 16 });
}

TEST_F (PMRevealButtonMouse, ThePressedNameHasSeventyPercentAlpha)
{
    bar.setCurrentPreset (entry ("Warm", true));
    widgettest::MouseDriver driver (window, bar);

    driver.press ({ 141, 16 });
    // Seventy percent of 255 is 178.5; the tolerance accepts it rounded either way.
    EXPECT_NEAR (highestAlpha (painted(), { 32, 0, 218, 32 }), 178, 1);
    driver.release ({ 141, 16 });
    EXPECT_EQ (highestAlpha (painted(), { 32, 0, 218, 32 }), 255);
}

TEST (PMRevealButtonPaint, TheNameIsCentredOnTheWholeBarInTheColourOfItsValidity)
{
    BarOwner owner;

    for (bool valid : { true, false })
    {
        SCOPED_TRACE (valid ? "valid" : "invalid");
        PMRevealButton bar (&owner, makeStyle());
        bar.setSize (282, 32);
        bar.setCurrentPreset (entry ("Warm Tines", valid));
        const auto image = widgettest::paintComponent (bar);

        const auto shown = extentOf (image, valid ? validText : invalidText);
        // Stops here when no text was found, since the centre of an empty rectangle says nothing
        // about the layout.
        ASSERT_FALSE (shown.isEmpty());
        EXPECT_TRUE (extentOf (image, valid ? invalidText : validText).isEmpty());
        // The middle of 282 is 141. The margin of 2 allows for glyph shapes that aren't symmetric
        // and for uncounted edge pixels.
        EXPECT_NEAR (shown.getCentreX(), 141, 2);
    }
}

TEST (PMRevealButtonPaint, ArrowsAreSquaresOfTheBarHeightShowingTheirStateImage)
{
    BarOwner owner;
    // The two answers differ, so arrows that mixed up their sides would show the wrong colours.
    owner.previous = false;
    owner.next = true;
    PMRevealButton bar (&owner, makeStyle());
    bar.setSize (282, 32);
    bar.setCurrentPreset (entry ("Warm", true));
    const auto image = widgettest::paintComponent (bar);

    // The 40 x 40 images are centred in 32 x 32 buttons and clipped.
    EXPECT_TRUE (widgettest::filledExactly (image, { 0, 0, 32, 32 }, disabledColour, 3));
    EXPECT_TRUE (widgettest::filledExactly (image, { 250, 0, 32, 32 }, normalColour, 3));
}

TEST (PMRevealButtonPaint, BeforeAnyPresetItShowsUnknownAsInvalidWithBothArrowsActive)
{
    BarOwner owner;
    PMRevealButton fresh (&owner, makeStyle());
    fresh.setSize (282, 32);

    // The owner answers true to both questions, so this reference has two active arrows; a fresh
    // bar must match it in all pixels.
    PMRevealButton told (&owner, makeStyle());
    told.setSize (282, 32);
    told.setCurrentPreset (entry ("Unknown", false));

    EXPECT_TRUE (sameImage (widgettest::paintComponent (fresh), widgettest::paintComponent (told)));
}

TEST (PMRevealButtonPaint, MissingArrowImagesShowTheButtonFallback)
{
    BarOwner owner;
    auto style = makeStyle();
    // The left arrow keeps its down and disabled images; the missing normal one alone has to bring
    // up the black fallback.
    style.leftArrowNormal = {};
    PMRevealButton bar (&owner, style);
    bar.setSize (282, 32);
    bar.setCurrentPreset (entry ("Warm", true));

    EXPECT_TRUE (widgettest::allPixels (widgettest::paintComponent (bar), { 0, 0, 32, 32 }, 0xff000000));
}
