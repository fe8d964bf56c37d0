/*
 * Drives knobs with scripted mouse sessions and checks the order of their reports to the delegate,
 * the values sent and the value they end on, then tests value setters and painting on single
 * knobs. The session tables run on three knob classes, so a class whose mouse handling drifts from
 * the others fails here. A press opens a gesture with begin and the release closes it with end;
 * drag steps between them send set and then repaint. Wheel steps send a value with no gesture
 * around it.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/ResizeableTabulaKnob.h"

#include <cmath>
#include <memory>

using namespace widgettest;

namespace
{
using Names = std::vector<std::string>;

// Every knob class turns the same way; each is made here as the editor makes it,
// bound to parameter 5 and 40 px wide, at a chosen height.
struct KnobKind
{
    const char* name;
    std::function<std::unique_ptr<VMImageKnob> (VMParameterDelegate*, AssetArchive&)> make;
};

std::vector<KnobKind> knobKinds()
{
    return {
        { "VMImageKnob", [] (VMParameterDelegate* d, AssetArchive&)
          {
              auto knob = std::make_unique<VMImageKnob>();
              knob->setParameterIndex (5);
              knob->setDelegate (d);
              return knob;
          } },
        { "TabulaKnob", [] (VMParameterDelegate* d, AssetArchive& archive)
          {
              // No index is passed, yet the sessions expect reports for parameter 5, so setup has
              // to supply it.
              auto knob = std::make_unique<TabulaKnob>();
              knob->setup (d, archive, "AIR");
              return std::unique_ptr<VMImageKnob> (std::move (knob));
          } },
        { "ResizeableTabulaKnob", [] (VMParameterDelegate* d, AssetArchive& archive)
          {
              auto knob = std::make_unique<ResizeableTabulaKnob>();
              knob->setup (5, d, archive, "LOW");
              knob->setKnobSize (1);
              return std::unique_ptr<VMImageKnob> (std::move (knob));
          } },
    };
}

// Runs the cases on each knob class at the given height.
void expectKnobSessions (int height, bool withDelegate, const std::vector<SessionCase>& cases)
{
    // Declared before the archive that is read from it, so the folder is destroyed last.
    TempFolder folder;
    // The S face at twice the knob's size, as the art stores it.
    AssetArchive archive (folder.write ("a.vma", makeArchive ({ { "knob_S_front.png", pngOf (80, 2 * height, juce::Colours::grey) } })));

    for (const auto& kind : knobKinds())
    {
        SCOPED_TRACE (kind.name);
        expectSessions ([&] (VMParameterDelegate* d) -> std::unique_ptr<VMParameterComponent>
                        {
                            auto knob = kind.make (d, archive);
                            // Session coordinates are the knob's own: y runs from 0 at the top to
                            // height, and (10, -10) lies above it.
                            knob->setBounds (20, 20, 40, height);
                            return knob;
                        },
                        withDelegate, cases);
    }
}

const Names pressRelease { "begin 5", "end 5" };
} // namespace

using KnobMouse = MouseTest;

// A drag adds the upward distance x 0.45 / 60, so 20 px give 0.15, and Alt cuts that to 0.015.
// Distance is taken from the previous event: two steps of 10 px give 0.575 and then 0.65. A press
// at 30.6 counts as 31, so a drag to 10 covers 21 px. Results are held within 0 and 1: from 0.9,
// 35 px would add 0.2625 and end at 1. A sideways step keeps the value but is still sent and
// repainted.
TEST_F (KnobMouse, DragsWheelsAndDoubleClicksReportInOrder)
{
    // A case holds its name, the starting value, the steps, the expected reports in order, the
    // values sent and the final value. The wheel moves the value by 0.2 per unit, so 0.5 adds 0.1,
    // and -10 from 1 stops at 0. The double-click reset asks for the default before opening its
    // gesture and repaints after closing it, whereas a drag repaints inside the gesture.
    const std::vector<SessionCase> cases {
        { "hover reports and repaints on the way out and in", 0.5f, { leaveIt(), hoverAt (5, 5) },
          { "exit 5", "repaint", "enter 5", "repaint" }, {}, 0.5f },
        { "press and release report a gesture without repainting", 0.5f, { pressAt (10, 30), releaseAt (10, 30) },
          pressRelease, {}, 0.5f },
        { "20 px up raises by 20 x 0.45 / 60", 0.5f, { pressAt (10, 30), dragAt (10, 10), releaseAt (10, 10) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.65f }, 0.65f },
        { "Alt drags a tenth as far", 0.5f, { pressAt (10, 30), dragAt (10, 10, true), releaseAt (10, 10) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.515f }, 0.515f },
        { "20 px down lowers", 0.5f, { pressAt (10, 10), dragAt (10, 30), releaseAt (10, 30) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.35f }, 0.35f },
        { "sideways movement does nothing", 0.5f, { pressAt (10, 10), dragAt (35, 10), releaseAt (35, 10) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.5f }, 0.5f },
        { "each step counts from the last position", 0.5f,
          { pressAt (10, 30), dragAt (10, 20), dragAt (10, 10), releaseAt (10, 10) },
          { "begin 5", "set 5", "repaint", "set 5", "repaint", "end 5" }, { 0.575f, 0.65f }, 0.65f },
        { "the press position is rounded to whole pixels", 0.5f,
          { pressAt (10, 30.6f), dragAt (10, 10), releaseAt (10, 10) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.5f + 21 * 0.45f / 60 }, 0.5f + 21 * 0.45f / 60 },
        { "past the top stays at 1 and still reports", 0.9f,
          { pressAt (10, 35), dragAt (10, 0), dragAt (10, -10), releaseAt (10, -10) },
          // Released outside, so the pointer has left the knob once the button is up.
          { "begin 5", "set 5", "repaint", "set 5", "repaint", "end 5", "exit 5", "repaint" }, { 1.0f, 1.0f }, 1.0f },
        { "past the bottom stays at 0", 0.1f, { pressAt (10, 0), dragAt (10, 39), releaseAt (10, 39) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.0f }, 0.0f },
        { "wheel up by 0.5 raises by 0.1 without a gesture", 0.5f, { wheelBy (0.5f) },
          { "set 5", "repaint" }, { 0.6f }, 0.6f },
        { "Alt wheels a tenth as far", 0.5f, { wheelBy (0.5f, true) }, { "set 5", "repaint" }, { 0.51f }, 0.51f },
        { "wheel down lowers", 0.5f, { wheelBy (-1.0f) }, { "set 5", "repaint" }, { 0.3f }, 0.3f },
        { "the wheel stops at the ends", 0.95f, { wheelBy (0.5f), wheelBy (-10.0f) },
          { "set 5", "repaint", "set 5", "repaint" }, { 1.0f, 0.0f }, 0.0f },
        // JUCE sends the double-click after the second release: both clicks close
        // their own gestures first, then the reset makes one of its own.
        { "a double-click resets to the default in a gesture of its own", 0.3f, { doubleClickAt (10, 10) },
          { "begin 5", "end 5", "begin 5", "end 5", "default 5", "begin 5", "set 5", "end 5", "repaint" },
          { 0.8f }, 0.8f },
    };

    // At 40 px high the knob still divides by 60, not by its height.
    expectKnobSessions (40, true, cases);
}

// The divisor is the height here, so 20 px add 0.09; the 60 of the lower knob would give 0.65.
TEST_F (KnobMouse, TallKnobsTakeTheirHeightAsTheRange)
{
    expectKnobSessions (100, true, {
        { "20 px up on a 100 px knob raises by 20 x 0.45 / 100", 0.5f, { pressAt (10, 50), dragAt (10, 30), releaseAt (10, 30) },
          { "begin 5", "set 5", "repaint", "end 5" }, { 0.59f }, 0.59f },
    });
}

TEST_F (KnobMouse, DisabledKnobsOnlyReportHover)
{
    const std::vector<Step> everything { pressAt (10, 30), dragAt (10, 10), releaseAt (10, 10), doubleClickAt (10, 10), wheelBy (1.0f) };

    std::vector<SessionCase> cases;

    // JUCE counts a component as disabled when an ancestor is, so both ways have to behave alike.
    for (auto off : { disableIt(), disableAncestor() })
    {
        // Copied on each pass, since the switch-off step is put at the front of the list.
        auto steps = everything;
        steps.insert (steps.begin(), off);
        cases.push_back ({ "press, drag, release, double-click and wheel are ignored", 0.3f, steps, {}, {}, 0.3f });
        cases.push_back ({ "hover still reports and repaints", 0.3f, { off, leaveIt(), hoverAt (5, 5) },
                           { "exit 5", "repaint", "enter 5", "repaint" }, {}, 0.3f });
    }

    expectKnobSessions (40, true, cases);
}

TEST_F (KnobMouse, DisablingDuringADragStillEndsTheGesture)
{
    // The drag after the switch-off is ignored, which keeps the value at 0.5 + 10 x 0.45 / 60 =
    // 0.575, but end must still come, or the gesture begun by the press would stay open.
    std::vector<SessionCase> cases;

    for (auto off : { disableIt(), disableAncestor() })
        cases.push_back ({ "disabled after the first step", 0.5f,
                           { pressAt (10, 30), dragAt (10, 20), off, dragAt (10, 10), releaseAt (10, 10) },
                           { "begin 5", "set 5", "repaint", "end 5" }, { 0.575f }, 0.575f });

    // The other way round no gesture was opened, so there is none to close.
    cases.push_back ({ "a release whose press was ignored reports nothing", 0.5f,
                       { disableIt(), pressAt (10, 30), enableIt(), releaseAt (10, 30) }, {}, {}, 0.5f });

    // In the last case the knob is enabled again by the time of the release, so the silence comes
    // from the ignored press.
    expectKnobSessions (40, true, cases);
}

TEST_F (KnobMouse, WithoutADelegateTheKnobStillMoves)
{
    // The value lists are empty because there is no delegate to receive them, while the drag and
    // wheel end on the same values as with one. The default is also asked of the delegate, so the
    // double-click changes nothing and does not repaint.
    expectKnobSessions (40, false, {
        { "hover repaints", 0.5f, { leaveIt(), hoverAt (5, 5) }, { "repaint", "repaint" }, {}, 0.5f },
        { "a drag moves and repaints", 0.5f, { pressAt (10, 30), dragAt (10, 10), releaseAt (10, 10) }, { "repaint" }, {}, 0.65f },
        { "the wheel moves and repaints", 0.5f, { wheelBy (0.5f) }, { "repaint" }, {}, 0.6f },
        { "a double-click has no default to go to", 0.3f, { doubleClickAt (10, 10) }, {}, {}, 0.3f },
    });
}

TEST (KnobValue, OnlyAChangedValueRepaints)
{
    struct Case
    {
        const char* what;
        std::function<void (VMImageKnob&)> call;
        int repaints;
        float value;
    };
    // NaN is unequal to itself, so a comparison with the stored value sees a change both times.
    const float nan = std::nanf ("");
    const std::vector<Case> cases {
        { "setValue with the stored value", [] (VMImageKnob& k) { k.setValue (0.25f, true); }, 0, 0.25f },
        { "setValue changed, no repaint asked", [] (VMImageKnob& k) { k.setValue (0.5f, false); }, 0, 0.5f },
        { "setValue changed, repaint asked", [] (VMImageKnob& k) { k.setValue (0.5f, true); }, 1, 0.5f },
        { "setValueAndRepaint with the stored value", [] (VMImageKnob& k) { k.setValueAndRepaint (0.25f); }, 0, 0.25f },
        { "setValueAndRepaint changed", [] (VMImageKnob& k) { k.setValueAndRepaint (0.75f); }, 1, 0.75f },
        { "setValueForParameter ignores the index", [] (VMImageKnob& k) { k.setValueForParameter (7, 0.75f); }, 1, 0.75f },
        { "setValueForParameter with the stored value", [] (VMImageKnob& k) { k.setValueForParameter (5, 0.25f); }, 0, 0.25f },
        { "NaN always counts as a change", [nan] (VMImageKnob& k) { k.setValueAndRepaint (nan); k.setValueAndRepaint (nan); }, 2, nan },
    };

    for (const auto& c : cases)
    {
        std::vector<Call> log;
        VMImageKnob knob;
        knob.setParameterIndex (5);
        knob.setValue (0.25f, false);
        knob.setBounds (0, 0, 40, 40);
        knob.setVisible (true);
        // Attached after the starting value, bounds and visibility are set, so that setting up
        // leaves no entries in the log.
        logRepaints (knob, log);

        c.call (knob);

        EXPECT_EQ ((int) log.size(), c.repaints) << c.what;

        // EXPECT_EQ would fail on NaN even when the knob holds it.
        if (std::isnan (c.value))
            EXPECT_TRUE (std::isnan (knob.getValue())) << c.what;
        else
            EXPECT_EQ (knob.getValue(), c.value) << c.what;
    }
}

TEST (KnobValue, RefreshWithoutADelegateIsRefused)
{
    VMImageKnob knob;
    knob.setParameterIndex (5);
    EXPECT_FALSE (knob.refreshFromParameter (true));
    EXPECT_EQ (knob.getValue(), 0.0f);
}

TEST (KnobPaint, VectorKnobPointsAtTheValue)
{
    // Without a face image: a dark disc and a light 5 px dot on a circle 5 px inside
    // the edge, at -135 degrees for 0, up for 0.5, +135 degrees for 1.
    constexpr juce::uint32 dot = 0xfff0f0f0;
    // The dot's centre stays 25 px from the knob's centre; at 135 degrees both offsets are 25 x
    // 0.707 = 17.7, which puts value 0 at about (12.3, 47.7).
    const float r = 25.0f; // 60 / 2 - 5
    const float s = r * std::sqrt (0.5f);

    struct Case
    {
        float value;
        juce::Point<float> pointer;
    };
    // Image y grows downwards, so up is 30 - r. Value 0.75 is halfway between up and +135 degrees,
    // at 67.5 degrees, giving about (53.1, 20.4).
    const std::vector<Case> cases {
        { 0.0f, { 30 - s, 30 + s } },
        { 0.5f, { 30, 30 - r } },
        { 1.0f, { 30 + s, 30 + s } },
        { 0.75f, { 30 + r * std::sin (2.3561945f * 0.5f), 30 - r * std::cos (2.3561945f * 0.5f) } },
    };

    for (const auto& c : cases)
    {
        VMImageKnob knob;
        knob.setBounds (0, 0, 60, 60);
        knob.setValue (c.value, false);
        const auto image = paintComponent (knob);

        EXPECT_EQ (pixel (image, (int) c.pointer.x, (int) c.pointer.y), dot) << "value " << c.value;
        // The dot is 25 px away from the centre, so the disc's own partly transparent alpha is
        // read here.
        EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0xa0) << "the disc";
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "outside the disc";

        // Nowhere else on the dot's circle is the dot.
        for (const auto& other : cases)
            if (other.pointer.getDistanceFrom (c.pointer) > 8)
                EXPECT_NE (pixel (image, (int) other.pointer.x, (int) other.pointer.y), dot) << "value " << c.value;
    }
}

TEST (KnobPaint, FaceImageTurnsWithTheValue)
{
    // A 40 x 40 face with a red mark at the top, on a 20 x 20 knob: the face is
    // scaled to the knob and turned about its centre.
    const auto face = markedImage (40, 40, juce::Colours::blue, { 16, 0, 8, 8 }, juce::Colours::red);
    // The mark's centre (20, 4) is 16 px above the face's centre. Halved, that is 8 px, and both
    // offsets at 135 degrees are 8 x 0.707 = 5.7, so value 0 puts the mark near (4.3, 15.7).
    const float k = 16 * std::sqrt (0.5f) / 2; // the mark's distance from the centre, turned 135 degrees, halved

    struct Case
    {
        float value;
        juce::Point<float> mark;
    };
    const std::vector<Case> cases {
        { 0.5f, { 10, 2 } },
        { 0.0f, { 10 - k, 10 + k } },
        { 1.0f, { 10 + k, 10 + k } },
    };

    struct FacedKnob : VMImageKnob
    {
        explicit FacedKnob (juce::Image i) { knobImage = i; }
    };

    for (const auto& c : cases)
    {
        FacedKnob knob (face);
        knob.setBounds (0, 0, 20, 20);
        knob.setValue (c.value, false);
        const auto image = paintComponent (knob);

        const auto at = image.getPixelAt ((int) c.mark.x, (int) c.mark.y);
        // The limits leave room because scaling and turning can blend neighbouring pixels.
        EXPECT_GT (at.getRed(), 200) << "value " << c.value;
        EXPECT_LT (at.getBlue(), 60) << "value " << c.value;

        for (const auto& other : cases)
            if (other.value != c.value)
                EXPECT_LT (image.getPixelAt ((int) other.mark.x, (int) other.mark.y).getRed(), 60) << "value " << c.value;
    }
}
