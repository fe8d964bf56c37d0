/*
 * Presses, drags and releases the mouse on an image button and compares its painted pixels with
 * the colours given to its state images. Most mouse tests are rows of a table: play runs the steps
 * of a row on a new button, notes the colour at each look and at the end compares clicks and
 * colours with the expected ones. The paint tests skip the mouse and check a button drawn at a
 * given size. The last test lets the owner delete the button from inside the click call.
 */
#include "PMTestSupport.h"

using namespace pmtest;
using widgettest::pixel;

namespace
{
// One step of a mouse session on a 40 x 20 button at (10, 10) in a 100 x 60
// window; positions are in the button's coordinates. "look" notes the colour at
// the button's centre as painted at that moment.
struct Step
{
    enum Kind { press, drag, release, deactivate, activate, look };
    Kind kind;
    // Stay 0 for the steps that have no position.
    float x = 0.0f, y = 0.0f;
};

Step pressAt (float x, float y) { return { Step::press, x, y }; }
Step dragTo (float x, float y) { return { Step::drag, x, y }; }
Step releaseAt (float x, float y) { return { Step::release, x, y }; }
Step deactivate() { return { Step::deactivate }; }
Step activate() { return { Step::activate }; }
Step look() { return { Step::look }; }

struct Session
{
    const char* what;
    std::vector<Step> steps;
    int clicks;
    // Compared as a whole list, so it needs one colour for each look step, in order; a session
    // without looks leaves it empty.
    std::vector<juce::uint32> seen; // the colours noted by the "look" steps
};

class PMSimpleButtonMouse : public widgettest::MouseTest
{
protected:
    // Builds everything anew for each session, so a press kept by one button can't leak into the
    // next session. The recorder and the window are declared before the button, which is therefore
    // destroyed before the delegate and the parent it refers to.
    void play (const Session& s)
    {
        SCOPED_TRACE (s.what);

        ClickRecorder recorder;
        juce::Component window;
        window.setBounds (0, 0, 100, 60);
        PMSimpleButton button;
        // The 80 x 40 images are drawn at 40 x 20, exactly the button's size, so its centre shows
        // the colour of the state.
        button.setImages (widgettest::solid (80, 40, juce::Colour (normalColour)),
                          widgettest::solid (80, 40, juce::Colour (downColour)),
                          widgettest::solid (80, 40, juce::Colour (disabledColour)), &recorder, 40.0f, 20.0f);
        button.setBounds (10, 10, 40, 20);
        window.addAndMakeVisible (button);
        widgettest::MouseDriver driver (window, button);

        std::vector<juce::uint32> seen;

        for (const auto& step : s.steps)
        {
            const juce::Point<float> p (step.x, step.y);

            switch (step.kind)
            {
                case Step::press:      driver.press (p); break;
                case Step::drag:       driver.dragTo (p); break;
                case Step::release:    driver.release (p); break;
                case Step::deactivate: button.setActive (false); break;
                case Step::activate:   button.setActive (true); break;
                // (20, 10) is the centre of the 40 x 20 button. The button is painted at this
                // step, so the colour shows its state in the middle of the session.
                case Step::look:       seen.push_back (pixel (widgettest::paintComponent (button), 20, 10)); break;
            }
        }

        EXPECT_EQ ((int) recorder.clicked.size(), s.clicks);

        for (auto* b : recorder.clicked)
            EXPECT_EQ (b, &button);

        EXPECT_EQ (seen, s.seen);
    }
};
} // namespace

TEST_F (PMSimpleButtonMouse, SessionsReportOnlyCompletedClicksOnTheActiveButton)
{
    // Inside means x from 0 to 39 and y from 0 to 19, so a release at x 40 or y 20 is already
    // outside. A click needs a press and a release inside; where a drag goes in between makes no
    // difference. Deactivating doesn't end a press: once active again, the button shows its down
    // image with no mouse button held, until another press and release finish it.
    const std::vector<Session> sessions {
        { "press and release inside", { look(), pressAt (5, 5), look(), releaseAt (6, 6), look() }, 1,
          { normalColour, downColour, normalColour } },
        { "press inside, drag out, release outside",
          { pressAt (5, 5), dragTo (60, 30), look(), releaseAt (60, 30), look() }, 0, { downColour, normalColour } },
        { "a drag out and back in still clicks", { pressAt (5, 5), dragTo (-8, 5), dragTo (20, 10), releaseAt (20, 10) }, 1, {} },
        { "press outside, release inside", { pressAt (-5, -5), dragTo (5, 5), releaseAt (5, 5), look() }, 0, { normalColour } },
        { "release on the last column inside", { pressAt (5, 5), releaseAt (39, 5) }, 1, {} },
        { "release on the right edge is outside", { pressAt (5, 5), releaseAt (40, 5) }, 0, {} },
        { "release on the bottom edge is outside", { pressAt (5, 5), releaseAt (5, 20) }, 0, {} },
        { "release on the top-left corner is inside", { pressAt (5, 5), releaseAt (0, 0) }, 1, {} },
        { "an inactive button ignores the mouse",
          { deactivate(), look(), pressAt (5, 5), look(), releaseAt (5, 5), look() }, 0,
          { disabledColour, disabledColour, disabledColour } },
        { "made inactive while pressed: the release is ignored, the press is kept",
          { pressAt (5, 5), deactivate(), look(), releaseAt (5, 5), activate(), look() }, 0,
          { disabledColour, downColour } },
        { "the kept press ends with the next press and release",
          { pressAt (5, 5), deactivate(), releaseAt (5, 5), activate(), pressAt (5, 5), releaseAt (5, 5), look() }, 1,
          { normalColour } },
    };

    for (const auto& s : sessions)
        play (s);
}

TEST_F (PMSimpleButtonMouse, AClickWithoutDelegateIsHarmless)
{
    juce::Component window;
    window.setBounds (0, 0, 100, 60);
    PMSimpleButton button;
    // Just the normal image is given, and no delegate. The drawn size of 0 stretches the 8 x 8
    // image over the button, so the centre pixel read below is covered.
    button.setImages (widgettest::solid (8, 8, juce::Colour (normalColour)), {}, {}, nullptr, 0.0f, 0.0f);
    button.setBounds (10, 10, 40, 20);
    window.addAndMakeVisible (button);
    widgettest::MouseDriver driver (window, button);

    driver.click ({ 5.0f, 5.0f });
    EXPECT_EQ (pixel (widgettest::paintComponent (button), 20, 10), normalColour);
}

TEST (PMSimpleButtonPaint, ImagesAreCentredAtTheirDrawnSizeOrFillTheButton)
{
    // One image serves all states, since size and place are what is tested. Drawn at 18 x 18 in 20
    // x 24, it has margins of (20 - 18) / 2 = 1 and (24 - 18) / 2 = 3, hence the corner (1, 3).
    // Drawn at 40 x 40 in 32 x 32, it reaches 4 pixels past each side, so the clipped part covers
    // the whole button.
    const auto image = widgettest::solid (36, 36, juce::Colour (normalColour));

    // The row's delete button: 18 x 18 in a 20-pixel-wide button, one pixel each side.
    EXPECT_TRUE (widgettest::filledExactly (paintedButton (image, image, image, 18.0f, 18.0f, 20, 24),
                                            { 1, 3, 18, 18 }, normalColour));
    // No drawn size: stretched over the whole button.
    // (The renderer blends the far edges of a stretched image faintly.)
    EXPECT_TRUE (widgettest::filledExactly (paintedButton (image, image, image, 0.0f, 0.0f, 30, 12),
                                            { 0, 0, 30, 12 }, normalColour, 3));
    // Larger than the button: centred and clipped, covering all of it.
    EXPECT_TRUE (widgettest::filledExactly (paintedButton (image, image, image, 40.0f, 40.0f, 32, 32),
                                            { 0, 0, 32, 32 }, normalColour, 3));
}

TEST (PMSimpleButtonPaint, AButtonWithoutNormalImageIsOpaqueBlackInEveryState)
{
    // Given for the down and disabled states, so the test shows that the missing normal image
    // decides even when the state's own image exists.
    const auto other = widgettest::solid (8, 8, juce::Colour (downColour));

    for (bool active : { true, false })
    {
        SCOPED_TRACE (active ? "active" : "inactive");
        EXPECT_TRUE (widgettest::allPixels (paintedButton ({}, other, other, 4.0f, 4.0f, 30, 20, active),
                                            { 0, 0, 30, 20 }, 0xff000000));
    }
}

TEST (PMSimpleButtonPaint, AMissingImageOfTheStateDrawsNothing)
{
    // With a normal image present the black fallback doesn't apply, and the normal image doesn't
    // stand in for the missing one either.
    const auto normal = widgettest::solid (8, 8, juce::Colour (normalColour));
    // Inactive without an inactive image: the button stays transparent.
    EXPECT_EQ (widgettest::countVisiblePixels (paintedButton (normal, normal, {}, 0.0f, 0.0f, 30, 20, false)), 0);
}

TEST_F (PMSimpleButtonMouse, AnOwnerMayDeleteTheButtonItWasToldAbout)
{
    struct DeletingOwner : PMSimpleButton::Delegate
    {
        void buttonClicked (PMSimpleButton*) override
        {
            // Destroys the button while its own mouse handling is still running, so the button
            // must not touch its members after this call returns. The owner lives on and can still
            // count the click.
            button.reset();
            ++clicks;
        }

        std::unique_ptr<PMSimpleButton> button = std::make_unique<PMSimpleButton>();
        int clicks = 0;
    } owner;

    juce::Component window;
    window.setBounds (0, 0, 100, 60);
    owner.button->setImages (widgettest::solid (8, 8, juce::Colour (normalColour)), {}, {}, &owner, 0.0f, 0.0f);
    owner.button->setBounds (10, 10, 40, 20);
    window.addAndMakeVisible (*owner.button);
    // Made with the window alone, because the button is gone before the click ends. Positions are
    // therefore in the window: (20, 20) is (10, 10) in the button.
    widgettest::MouseDriver driver (window);

    driver.click ({ 20.0f, 20.0f });
    EXPECT_EQ (owner.clicks, 1);
    EXPECT_EQ (owner.button, nullptr);
}
