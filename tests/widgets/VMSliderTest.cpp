/*
 * Checks how the faders react to the mouse, how their value is set and how they are painted. The
 * mouse tests are tables of scripted sessions, run against both a plain VMSlider and a
 * TabulaSlider, because the two must produce the same calls, repaints and values. A session goes
 * through expectFaderSessions, which builds the fader in a factory and hands it with the table to
 * expectSessions. The value and paint tests use VMSlider directly, counting repaints or probing
 * pixels of the painted image.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaSlider.h"

#include <memory>

using namespace widgettest;

namespace
{
using Names = std::vector<std::string>;

// Both fader classes move the same way; each is made as its owner makes it, bound to
// parameter 3, at the given size and orientation.
struct FaderKind
{
    const char* name;
    // Hands ownership to the caller through the base class, so that the sessions need not know
    // which kind they drive.
    std::function<std::unique_ptr<VMSlider> (VMParameterDelegate*, AssetArchive&, bool horizontal)> make;
};

// The VMSlider is configured field by field, while the TabulaSlider gets its orientation,
// parameter and images through setup. The handle sizes given here are half the pixel size of the
// handle images in the archive below: 14 x 42 against 28 x 84, and 38 x 18 against 76 x 36.
std::vector<FaderKind> faderKinds()
{
    return {
        { "VMSlider", [] (VMParameterDelegate* d, AssetArchive&, bool horizontal)
          {
              auto fader = std::make_unique<VMSlider>();
              fader->setParameterIndex (3);
              fader->setDelegate (d);
              fader->horizontal = horizontal;
              fader->handleWidth = horizontal ? 14.0f : 38.0f;
              fader->handleHeight = horizontal ? 42.0f : 18.0f;
              fader->trackThickness = 2.0f;
              return fader;
          } },
        { "TabulaSlider", [] (VMParameterDelegate* d, AssetArchive& archive, bool horizontal)
          {
              auto fader = std::make_unique<TabulaSlider>();
              fader->setup (3, d, archive, "L/R PHASE", horizontal);
              return std::unique_ptr<VMSlider> (std::move (fader));
          } },
    };
}

void expectFaderSessions (juce::Rectangle<int> bounds, bool horizontal, bool withDelegate, const std::vector<SessionCase>& cases)
{
    // The folder is declared before the archive read from it, so it is destroyed after it. Both
    // outlive the factory, which captures the archive by reference.
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", makeArchive ({
        { "fader_handle_horizontal.png", pngOf (28, 84, juce::Colours::blue) },
        { "fader_handle_vertical.png", pngOf (76, 36, juce::Colours::green) },
    })));

    for (const auto& kind : faderKinds())
    {
        SCOPED_TRACE (kind.name);
        expectSessions ([&] (VMParameterDelegate* d) -> std::unique_ptr<VMParameterComponent>
                        {
                            auto fader = kind.make (d, archive, horizontal);
                            fader->setBounds (bounds);
                            return fader;
                        },
                        withDelegate, cases);
    }
}

// The log of a gesture with a single drag step. The value is reported before the repaint, and
// begin and end enclose both.
const Names dragged { "begin 3", "set 3", "repaint", "end 3" };
} // namespace

using FaderMouse = MouseTest;

TEST_F (FaderMouse, HorizontalFadersFollowTheXAxis)
{
    // A row holds its description, the starting value, the steps, the expected log, the values
    // carried by the "set" calls and the final value. A drag moves the value by pixels over the
    // fader's whole length, so 30 px of 174 add about 0.172. Results are clamped: 0.9 + 70 / 174
    // is about 1.30 and ends at 1. The wheel adds a fifth of its delta. Movement across the axis
    // still sends "set" with an unchanged value. A double-click first logs its two ordinary
    // clicks, then the reset.
    expectFaderSessions ({ 20, 20, 174, 32 }, true, true, {
        { "hover reports and repaints", 0.5f, { leaveIt(), hoverAt (5, 5) }, { "exit 3", "repaint", "enter 3", "repaint" }, {}, 0.5f },
        { "press and release report a gesture without repainting", 0.5f, { pressAt (50, 16), releaseAt (50, 16) },
          { "begin 3", "end 3" }, {}, 0.5f },
        { "30 px right raises by 30 / 174", 0.5f, { pressAt (50, 16), dragAt (80, 16), releaseAt (80, 16) },
          dragged, { 0.5f + 30.0f / 174 }, 0.5f + 30.0f / 174 },
        { "Alt drags a tenth as far", 0.5f, { pressAt (50, 16), dragAt (80, 16, true), releaseAt (80, 16) },
          dragged, { 0.5f + 3.0f / 174 }, 0.5f + 3.0f / 174 },
        { "leftwards lowers", 0.5f, { pressAt (80, 16), dragAt (50, 16), releaseAt (50, 16) },
          dragged, { 0.5f - 30.0f / 174 }, 0.5f - 30.0f / 174 },
        { "vertical movement does nothing", 0.5f, { pressAt (50, 5), dragAt (50, 25), releaseAt (50, 25) },
          dragged, { 0.5f }, 0.5f },
        { "each step counts from the last position", 0.5f, { pressAt (50, 16), dragAt (60, 16), dragAt (80, 16), releaseAt (80, 16) },
          { "begin 3", "set 3", "repaint", "set 3", "repaint", "end 3" }, { 0.5f + 10.0f / 174, 0.5f + 30.0f / 174 }, 0.5f + 30.0f / 174 },
        { "past the right end stays at 1", 0.9f, { pressAt (50, 16), dragAt (120, 16), releaseAt (120, 16) },
          dragged, { 1.0f }, 1.0f },
        { "past the left end stays at 0", 0.1f, { pressAt (120, 16), dragAt (50, 16), releaseAt (50, 16) },
          dragged, { 0.0f }, 0.0f },
        { "wheel up by 0.5 raises by 0.1 without a gesture", 0.5f, { wheelBy (0.5f) }, { "set 3", "repaint" }, { 0.6f }, 0.6f },
        { "Alt wheels a tenth as far", 0.5f, { wheelBy (0.5f, true) }, { "set 3", "repaint" }, { 0.51f }, 0.51f },
        { "the wheel stops at the ends", 0.05f, { wheelBy (-0.5f) }, { "set 3", "repaint" }, { 0.0f }, 0.0f },
        { "a double-click resets to the default in a gesture of its own", 0.3f, { doubleClickAt (50, 16) },
          { "begin 3", "end 3", "begin 3", "end 3", "default 3", "begin 3", "set 3", "end 3", "repaint" }, { 0.8f }, 0.8f },
    });
}

// The drag distance for the full range never drops below 60 px, which keeps short faders from
// becoming too coarse. On 50 px, a 30 px drag gives 0.25 + 30 / 60 = 0.75; dividing by the real
// length would give 0.85.
TEST_F (FaderMouse, ShortFadersStillNeedSixtyPixels)
{
    expectFaderSessions ({ 20, 20, 50, 32 }, true, true, {
        { "30 px right on a 50 px fader raises by 30 / 60", 0.25f, { pressAt (5, 16), dragAt (35, 16), releaseAt (35, 16) },
          dragged, { 0.75f }, 0.75f },
    });
    expectFaderSessions ({ 20, 20, 32, 50 }, false, true, {
        { "30 px up on a 50 px fader raises by 30 / 60", 0.25f, { pressAt (16, 40), dragAt (16, 10), releaseAt (16, 10) },
          dragged, { 0.75f }, 0.75f },
    });
}

// Screen y grows downwards, so the drag is inverted: going from y 100 to y 70 raises the value.
// The wheel is not inverted, and a negative delta lowers the value here as on a horizontal fader.
TEST_F (FaderMouse, VerticalFadersFollowTheYAxisUpwards)
{
    expectFaderSessions ({ 20, 20, 32, 174 }, false, true, {
        { "30 px up raises by 30 / 174", 0.5f, { pressAt (16, 100), dragAt (16, 70), releaseAt (16, 70) },
          dragged, { 0.5f + 30.0f / 174 }, 0.5f + 30.0f / 174 },
        { "30 px down lowers", 0.5f, { pressAt (16, 70), dragAt (16, 100), releaseAt (16, 100) },
          dragged, { 0.5f - 30.0f / 174 }, 0.5f - 30.0f / 174 },
        { "Alt drags a tenth as far", 0.5f, { pressAt (16, 100), dragAt (16, 70, true), releaseAt (16, 70) },
          dragged, { 0.5f + 3.0f / 174 }, 0.5f + 3.0f / 174 },
        { "horizontal movement does nothing", 0.5f, { pressAt (5, 100), dragAt (25, 100), releaseAt (25, 100) },
          dragged, { 0.5f }, 0.5f },
        { "the wheel works the same way up", 0.5f, { wheelBy (-0.5f) }, { "set 3", "repaint" }, { 0.4f }, 0.4f },
    });
}

TEST_F (FaderMouse, DisabledFadersOnlyReportHover)
{
    const std::vector<Step> everything { pressAt (50, 16), dragAt (80, 16), releaseAt (80, 16), doubleClickAt (50, 16), wheelBy (1.0f) };
    std::vector<SessionCase> cases;

    // Disabling a parent must have the same effect as disabling the fader itself, so the cases are
    // built once for each.
    for (auto off : { disableIt(), disableAncestor() })
    {
        auto steps = everything;
        steps.insert (steps.begin(), off);
        cases.push_back ({ "press, drag, release, double-click and wheel are ignored", 0.3f, steps, {}, {}, 0.3f });
        cases.push_back ({ "hover still reports and repaints", 0.3f, { off, leaveIt(), hoverAt (5, 5) },
                           { "exit 3", "repaint", "enter 3", "repaint" }, {}, 0.3f });
        // The gesture was already begun, so the release has to end it even though the fader is now
        // disabled; otherwise the delegate is left with a begin that has no end. The second drag
        // is ignored, which leaves only the first 10 px in the value.
        cases.push_back ({ "disabled during a drag still ends the gesture", 0.5f,
                           { pressAt (50, 16), dragAt (60, 16), off, dragAt (80, 16), releaseAt (80, 16) },
                           dragged, { 0.5f + 10.0f / 174 }, 0.5f + 10.0f / 174 });
    }

    // The opposite case: no begin was sent, so the release must not send an end, although the
    // fader is enabled again by then.
    cases.push_back ({ "a release whose press was ignored reports nothing", 0.5f,
                       { disableIt(), pressAt (50, 16), enableIt(), releaseAt (50, 16) }, {}, {}, 0.5f });

    expectFaderSessions ({ 20, 20, 174, 32 }, true, true, cases);
}

// The fader keeps its own value, so dragging and wheeling work with nobody to report to, and the
// log holds repaints only. The default value comes from the delegate, so without one a
// double-click changes nothing and does not even repaint.
TEST_F (FaderMouse, WithoutADelegateTheFaderStillMoves)
{
    expectFaderSessions ({ 20, 20, 174, 32 }, true, false, {
        { "hover repaints", 0.5f, { leaveIt(), hoverAt (5, 5) }, { "repaint", "repaint" }, {}, 0.5f },
        { "a drag moves and repaints", 0.5f, { pressAt (50, 16), dragAt (80, 16), releaseAt (80, 16) }, { "repaint" }, {}, 0.5f + 30.0f / 174 },
        { "the wheel moves and repaints", 0.5f, { wheelBy (0.5f) }, { "repaint" }, {}, 0.6f },
        { "a double-click has no default to go to", 0.3f, { doubleClickAt (50, 16) }, {}, {}, 0.3f },
    });
}

TEST (FaderValue, StartsVerticalInTheMiddleAndAlwaysRepaints)
{
    VMSlider fresh;
    EXPECT_EQ (fresh.getValue(), 0.5f);
    EXPECT_FALSE (fresh.horizontal);
    EXPECT_EQ (fresh.getParameterIndex(), -1);
    EXPECT_FALSE (fresh.refreshFromParameter (false)) << "no delegate";

    struct Case
    {
        const char* what;
        std::function<void (VMSlider&)> call;
        int repaints;
        float value;
    };
    // Storing an equal value still repaints when a repaint is asked for; there is no shortcut for
    // an unchanged value. The index 9 differs from the fader's own -1 and the value is taken all
    // the same.
    const std::vector<Case> cases {
        { "setValueAndRepaint with the stored value", [] (VMSlider& s) { s.setValueAndRepaint (0.5f); }, 1, 0.5f },
        { "setValueForParameter with the stored value", [] (VMSlider& s) { s.setValueForParameter (9, 0.5f); }, 1, 0.5f },
        { "setValueForParameter ignores the index", [] (VMSlider& s) { s.setValueForParameter (9, 0.25f); }, 1, 0.25f },
        { "setValue without a repaint", [] (VMSlider& s) { s.setValue (0.25f, false); }, 0, 0.25f },
        { "setValue with a repaint, unchanged", [] (VMSlider& s) { s.setValue (0.5f, true); }, 1, 0.5f },
    };

    for (const auto& c : cases)
    {
        std::vector<Call> log;
        VMSlider fader;
        // JUCE drops repaints of invisible components, so the fader has to be shown first. Logging
        // starts after that, so that only repaints from the call under test are counted.
        fader.setBounds (0, 0, 32, 174);
        fader.setVisible (true);
        logRepaints (fader, log);

        c.call (fader);
        EXPECT_EQ ((int) log.size(), c.repaints) << c.what;
        EXPECT_EQ (fader.getValue(), c.value) << c.what;
    }
}

TEST (FaderPaint, WithoutAHandleImageDrawsPlainShapes)
{
    constexpr juce::uint32 dark = 0xff333333;

    struct Probe
    {
        int x, y;
        juce::uint32 colour;
    };
    struct Case
    {
        const char* what;
        bool horizontal;
        juce::Rectangle<int> bounds;
        float value;
        std::vector<Probe> probes;
    };
    // The handle travels the fader's length minus its own: 174 - 18 = 156 px vertically, 174 - 14
    // = 160 horizontally. The line starts half a handle in and is as long as that travel, so it
    // joins the handle's centres at both ends. Vertically the handle's top is (1 - value) * 156,
    // horizontally its left is value * 160. Across the axis it is centred, (32 - 38) / 2 = -3, and
    // may stick out on both sides.
    const std::vector<Case> cases {
        // Line (15, 9, 2, 156); handle (-3, 156, 38, 18), corner 3.
        { "vertical at 0", false, { 0, 0, 32, 174 }, 0.0f,
          { { 15, 100, dark }, { 16, 100, dark }, { 14, 100, 0 }, { 17, 100, 0 }, { 16, 8, 0 },
            { 5, 165, dark }, { 16, 157, dark }, { 5, 150, 0 } } },
        // Handle (-3, 0, 38, 18).
        { "vertical at 1", false, { 0, 0, 32, 174 }, 1.0f,
          { { 5, 9, dark }, { 5, 20, 0 }, { 5, 165, 0 }, { 16, 160, dark }, { 16, 166, 0 } } },
        // Line (7, 15, 160, 2); handle (80, -5, 14, 42), clipped to the fader.
        { "horizontal at 0.5", true, { 0, 0, 174, 32 }, 0.5f,
          { { 30, 15, dark }, { 30, 16, dark }, { 30, 14, 0 }, { 30, 17, 0 }, { 6, 15, 0 }, { 168, 15, 0 },
            { 87, 1, dark }, { 87, 30, dark }, { 78, 5, 0 }, { 95, 5, 0 } } },
    };

    for (const auto& c : cases)
    {
        VMSlider fader;
        fader.horizontal = c.horizontal;
        fader.handleWidth = c.horizontal ? 14.0f : 38.0f;
        fader.handleHeight = c.horizontal ? 42.0f : 18.0f;
        fader.trackThickness = 6.0f; // the plain line ignores the track's thickness
        fader.setBounds (c.bounds);
        fader.setValue (c.value, false);
        const auto image = paintComponent (fader);

        for (const auto& p : c.probes)
            EXPECT_EQ (pixel (image, p.x, p.y), p.colour) << c.what << " at " << p.x << ", " << p.y;
    }
}

// The images have other proportions than the areas they fill, which shows that they are stretched.
// A square handle image kept in proportion would be 18 px wide and leave x 0 empty. With the track
// image switched off, pixel (16, 10) is clear although the plain line would cover it, so a handle
// image also removes that line.
TEST (FaderPaint, HandleAndTrackImagesAreStretchedIntoPlace)
{
    // Vertical 32 x 174 at 0: handle (-3, 156, 38, 18), track (13, 9, 6, 156).
    for (bool useTrack : { false, true })
    {
        VMSlider fader;
        fader.handleWidth = 38.0f;
        fader.handleHeight = 18.0f;
        fader.trackThickness = 6.0f;
        fader.handleImage = solid (4, 4, juce::Colours::red);
        fader.trackImage = solid (3, 50, juce::Colours::blue);
        fader.useTrackImage = useTrack;
        fader.setBounds (0, 0, 32, 174);
        fader.setValue (0.0f, false);
        const auto image = paintComponent (fader);

        EXPECT_EQ (pixel (image, 0, 157), 0xffff0000u);
        EXPECT_EQ (pixel (image, 30, 171), 0xffff0000u);
        EXPECT_EQ (pixel (image, 0, 154), 0u);
        EXPECT_EQ (pixel (image, 14, 100), useTrack ? 0xff0000ffu : 0u);
        EXPECT_EQ (pixel (image, 12, 100), 0u);
        EXPECT_EQ (pixel (image, 19, 100), 0u);
        EXPECT_EQ (pixel (image, 16, 10), useTrack ? 0xff0000ffu : 0u);
        EXPECT_EQ (pixel (image, 16, 7), 0u);
    }
}
