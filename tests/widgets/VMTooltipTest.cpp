#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/VMTooltip.h"
#include "widgets/VMTooltipParent.h"

#include <vector>

using namespace widgettest;

namespace
{
// Stands in for the editor's content area.
struct Host : juce::Component, VMTooltipParent
{
};

void tick (VMTooltip& tooltip, int times)
{
    for (int i = 0; i < times; ++i)
        tooltip.timerCallback();
}

const juce::Point<float> noOffset;
} // namespace

TEST (VMTooltip, StartsHiddenAndTransparentToTheMouse)
{
    VMTooltip tooltip;
    EXPECT_FALSE (tooltip.shown);
    EXPECT_TRUE (tooltip.text.isEmpty());
    EXPECT_EQ (tooltip.alpha, 0.0f);
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());
    EXPECT_EQ (tooltip.outlineWidth, 0.5f);
    EXPECT_EQ (tooltip.textColour, 0xa0000000u);
    EXPECT_EQ (tooltip.fillColour, 0xd0ffffe0u);
    EXPECT_EQ (tooltip.outlineColour, 0xa0000000u);
    EXPECT_EQ (tooltip.fadeStep, 0.1f);
    EXPECT_EQ (tooltip.cornerRadius, 2.0f);
    EXPECT_EQ (tooltip.justification, 36);
    EXPECT_EQ (tooltip.font.getTypefaceName(), juce::Font().getTypefaceName());
}

TEST (VMTooltip, PlacesItselfBesideTheTargetInTheHost)
{
    struct Case
    {
        const char* what;
        int placement;
        int width;
        float margin;
        juce::Point<float> offset;
        juce::Rectangle<int> expected;
    };
    // The target is 40 x 40 at (100, 50) in the host: centre (120, 70).
    const std::vector<Case> cases {
        { "top", 0, 60, 2, noOffset, { 90, 12, 60, 36 } },
        { "right", 1, 60, 2, noOffset, { 142, 52, 60, 36 } },
        { "bottom", 2, 60, 2, noOffset, { 90, 92, 60, 36 } },
        { "left", 3, 60, 2, noOffset, { 38, 52, 60, 36 } },
        { "top left", 4, 60, 2, noOffset, { 38, 12, 60, 36 } },
        { "top right", 5, 60, 2, noOffset, { 142, 12, 60, 36 } },
        { "bottom left", 6, 60, 2, noOffset, { 38, 92, 60, 36 } },
        { "bottom right", 7, 60, 2, noOffset, { 142, 92, 60, 36 } },
        { "centre", 8, 60, 2, noOffset, { 90, 52, 60, 36 } },
        { "unknown placement: centred", 9, 60, 2, noOffset, { 90, 52, 60, 36 } },
        { "negative margin overlaps the control", 0, 60, -30, noOffset, { 90, 44, 60, 36 } },
        { "offset moves the reference point", 0, 60, 2, { 5, -3 }, { 95, 9, 60, 36 } },
        { "odd width: half a pixel truncated", 0, 61, 2, noOffset, { 89, 12, 61, 36 } },
        { "fractional margin truncated", 2, 60, 2.75f, noOffset, { 90, 92, 60, 36 } },
    };

    for (const auto& c : cases)
    {
        Host host;
        juce::Component target;
        host.setBounds (0, 0, 400, 300);
        host.addAndMakeVisible (target);
        target.setBounds (100, 50, 40, 40);

        VMTooltip tooltip;
        tooltip.showFor (&target, c.width, 36, static_cast<VMPlacement> (c.placement), c.margin, c.offset, 36);
        EXPECT_EQ (tooltip.getParentComponent(), &host) << c.what;
        EXPECT_EQ (tooltip.getBounds(), c.expected) << c.what;
    }
}

TEST (VMTooltip, CoordinatesAreTruncatedTowardZero)
{
    // Target 10 x 10 at (0, 0): centre (5, 5); a 61 wide box above it starts at
    // 5 - 30.5 = -25.5, which truncates to -25 (not -26).
    Host host;
    juce::Component target;
    host.addAndMakeVisible (target);
    target.setBounds (0, 0, 10, 10);

    VMTooltip tooltip;
    tooltip.showFor (&target, 61, 36, VMPlacement::Top, 2.5f, noOffset, 36);
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (-25, -38, 61, 36));
}

TEST (VMTooltip, FindsTheNearestTooltipParentAndSumsPositionsUpToIt)
{
    // outer host > inner host at (3, 4) > group at (10, 20) > target at (100, 50)
    Host outer, inner;
    juce::Component group, target;
    outer.addAndMakeVisible (inner);
    inner.setBounds (3, 4, 500, 400);
    juce::Component earlierChild;
    inner.addAndMakeVisible (earlierChild);
    inner.addAndMakeVisible (group);
    group.setBounds (10, 20, 300, 200);
    group.addAndMakeVisible (target);
    target.setBounds (100, 50, 40, 40);

    VMTooltip tooltip;
    tooltip.showFor (&target, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    EXPECT_EQ (tooltip.getParentComponent(), &inner);
    EXPECT_EQ (inner.getIndexOfChildComponent (&tooltip), inner.getNumChildComponents() - 1) << "on top of the host's children";
    EXPECT_TRUE (tooltip.isVisible());
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (100, 32, 60, 36));

    // Showing it for a control in another host moves it there.
    Host other;
    juce::Component otherTarget;
    other.addAndMakeVisible (otherTarget);
    otherTarget.setBounds (0, 100, 20, 20);
    tooltip.showFor (&otherTarget, 60, 36, VMPlacement::Right, 2, noOffset, 36);
    EXPECT_EQ (tooltip.getParentComponent(), &other);
    EXPECT_EQ (inner.getIndexOfChildComponent (&tooltip), -1);
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (22, 92, 60, 36));
}

TEST (VMTooltip, WithoutTooltipParentJoinsTheAncestorBelowTheTopLevel)
{
    // top > a at (7, 8) > b at (10, 20) > target at (100, 50): the box joins a,
    // placed by the positions summed up to and including a.
    juce::Component top, a, b, target;
    top.addAndMakeVisible (a);
    a.setBounds (7, 8, 500, 400);
    a.addAndMakeVisible (b);
    b.setBounds (10, 20, 300, 200);
    b.addAndMakeVisible (target);
    target.setBounds (100, 50, 40, 40);

    VMTooltip tooltip;
    tooltip.showFor (&target, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    EXPECT_EQ (tooltip.getParentComponent(), &a);
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (107, 40, 60, 36));
}

TEST (VMTooltip, ShowingClearsTheTextAndStartsTheTimer)
{
    Host host;
    juce::Component target;
    host.addAndMakeVisible (target);
    target.setBounds (100, 50, 40, 40);

    VMTooltip tooltip;
    tooltip.setText ("old");
    tooltip.showFor (&target, 60, 36, VMPlacement::Top, 2, noOffset, 34);
    EXPECT_TRUE (tooltip.shown);
    EXPECT_TRUE (tooltip.text.isEmpty());
    EXPECT_EQ (tooltip.justification, 34);
    EXPECT_TRUE (tooltip.isTimerRunning());
    EXPECT_EQ (tooltip.alpha, 0.0f) << "the fade goes on from where it was";

    // A null target only marks the box shown and starts the timer.
    VMTooltip lone;
    lone.setBounds (1, 2, 3, 4);
    lone.setText ("old");
    lone.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 20);
    EXPECT_TRUE (lone.shown);
    EXPECT_TRUE (lone.text.isEmpty());
    EXPECT_EQ (lone.justification, 20);
    EXPECT_TRUE (lone.isTimerRunning());
    EXPECT_EQ (lone.getParentComponent(), nullptr);
    EXPECT_EQ (lone.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (VMTooltip, FadesInHoldsFadesOutAndThenStopsItsTimer)
{
    VMTooltip tooltip;
    tooltip.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 36);

    struct Step
    {
        int ticks;        // ticks since the previous step
        bool clearShown;  // clear shown before these ticks
        float alpha;      // the fade level afterwards
        float shownAlpha; // the component's alpha afterwards
        bool running;
    };
    // 0.1 per tick: opaque after 10 ticks, on up to 1.5; once cleared, 5 ticks still
    // opaque, then 10 ticks of fading, then the timer stops.
    const std::vector<Step> steps {
        { 1, false, 0.1f, 0.1f, true },
        { 4, false, 0.5f, 0.5f, true },
        { 5, false, 1.0f, 1.0f, true },
        { 5, false, 1.5f, 1.0f, true },
        { 10, false, 1.5f, 1.0f, true },
        { 5, true, 1.0f, 1.0f, true },
        { 5, false, 0.5f, 0.5f, true },
        { 4, false, 0.1f, 0.1f, true },
        { 1, false, 0.0f, 0.0f, false },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];

        if (s.clearShown)
            tooltip.shown = false;

        tick (tooltip, s.ticks);
        EXPECT_NEAR (tooltip.alpha, s.alpha, 1.0e-5f) << "step " << i;
        EXPECT_NEAR (tooltip.getAlpha(), s.shownAlpha, 1.0f / 255) << "step " << i;
        EXPECT_EQ (tooltip.isTimerRunning(), s.running) << "step " << i;
    }

    EXPECT_LE (tooltip.alpha, 1.5f);

    // A box hidden before it reached 1.5 starts fading at once.
    tooltip.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    tick (tooltip, 3);
    tooltip.shown = false;
    tick (tooltip, 1);
    EXPECT_NEAR (tooltip.alpha, 0.2f, 1.0e-5f);

    // Float steps may leave a last sliver above 0; it still ends within a tick.
    int ticks = 0;

    while (tooltip.isTimerRunning() && ticks < 10)
    {
        tick (tooltip, 1);
        ++ticks;
    }

    EXPECT_EQ (tooltip.alpha, 0.0f);
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());
    EXPECT_LE (ticks, 3);
}

TEST (VMTooltip, TimerDoesNotRunOnOnceTheBoxIsFadedOut)
{
    // Cleared right after showing, before the first tick: the box stays
    // transparent and the timer has nothing to do, so it stops.
    VMTooltip tooltip;
    tooltip.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    tooltip.shown = false;
    ASSERT_TRUE (tooltip.isTimerRunning());

    tick (tooltip, 1);
    EXPECT_EQ (tooltip.alpha, 0.0f);
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());

    // A later show starts it again.
    tooltip.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    EXPECT_TRUE (tooltip.isTimerRunning());
    tick (tooltip, 1);
    EXPECT_NEAR (tooltip.alpha, 0.1f, 1.0e-6f);
}

TEST (VMTooltip, SetTextDuringAFadeKeepsTheFadeGoing)
{
    VMTooltip tooltip;
    tooltip.showFor (nullptr, 60, 36, VMPlacement::Top, 2, noOffset, 36);
    tick (tooltip, 3);
    tooltip.setText ("0.42 dB");
    EXPECT_EQ (tooltip.text, "0.42 dB");
    EXPECT_TRUE (tooltip.isTimerRunning());
    EXPECT_TRUE (tooltip.shown);
    tick (tooltip, 1);
    EXPECT_NEAR (tooltip.alpha, 0.4f, 1.0e-5f);
}

TEST (VMTooltip, NeverTakesTheMouseFromTheControlBelow)
{
    // With a negative margin the box lies over its control; clicks must still
    // reach the control, or a drag would stop at the box.
    Host host;
    juce::Component target;
    host.setBounds (0, 0, 400, 300);
    host.setVisible (true);
    host.addAndMakeVisible (target);
    target.setBounds (100, 50, 40, 40);

    VMTooltip tooltip;
    tooltip.showFor (&target, 60, 36, VMPlacement::Top, -30, noOffset, 36);
    tick (tooltip, 15);
    ASSERT_TRUE (tooltip.getBounds().contains (120, 60));
    EXPECT_EQ (host.getComponentAt (120, 60), &target);
}

TEST (VMTooltip, PaintsARoundedOrSquareBoxAndItsText)
{
    struct Case
    {
        float cornerRadius;
        bool cornerLighterThanEdge; // a rounded corner leaves the very corner pixel nearly empty
    };
    const std::vector<Case> cases { { 2.0f, true }, { 0.0f, false } };

    for (const auto& c : cases)
    {
        VMTooltip tooltip;
        tooltip.cornerRadius = c.cornerRadius;
        tooltip.setBounds (0, 0, 80, 30);
        const auto empty = paintComponent (tooltip, juce::Colours::white);

        const auto centre = empty.getPixelAt (40, 15);
        const auto edge = empty.getPixelAt (0, 15);
        const auto corner = empty.getPixelAt (0, 0);
        EXPECT_GT (centre.getBrightness(), 0.7f) << c.cornerRadius << ": the pale fill";
        EXPECT_LT (centre.getBlue(), centre.getRed() - 10) << c.cornerRadius << ": yellowish";
        EXPECT_LT (edge.getBrightness(), centre.getBrightness() - 0.2f) << c.cornerRadius << ": the outline";
        EXPECT_EQ (corner.getBrightness() > edge.getBrightness() + 0.1f, c.cornerLighterThanEdge) << c.cornerRadius;

        // Text in the text colour, centred.
        tooltip.setText ("0.42 dB");
        const auto withText = paintComponent (tooltip, juce::Colours::white);
        int inkLeft = 80, inkRight = -1;

        for (int y = 2; y < 28; ++y)
            for (int x = 2; x < 78; ++x)
                if (withText.getPixelAt (x, y).getBrightness() < 0.6f)
                {
                    inkLeft = std::min (inkLeft, x);
                    inkRight = std::max (inkRight, x);
                }

        ASSERT_GE (inkRight, inkLeft) << c.cornerRadius << ": no text drawn";
        EXPECT_NEAR ((inkLeft + inkRight) / 2.0, 40.0, 2.0) << c.cornerRadius;
    }
}
