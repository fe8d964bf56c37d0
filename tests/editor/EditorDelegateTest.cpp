// The widgets' way to the parameters: values with host notification, gestures,
// value texts, and the value tooltip's text and place.

#include "EditorTestSupport.h"

#include "ControlTestSupport.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace editortest;

namespace
{
// What a host hears from the processor, in order: "change 0", "begin 0", "end 0".
struct HostListener : juce::AudioProcessorListener
{
    // Registered for exactly as long as it lives, so the processor has to outlive it. The tests
    // keep that order by making it a local while the processor belongs to the fixture.
    explicit HostListener (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostListener() override { processor.removeListener (this); }

    // Only this callback adds to both lists, so `values[n]` belongs to the n-th "change" entry,
    // not to `calls[n]`: after "begin 5", "change 5", "end 5" there are three calls and one value.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        calls.push_back ("change " + std::to_string (index));
        values.push_back (value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        calls.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        calls.push_back ("end " + std::to_string (index));
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> calls;
    std::vector<float> values;
};

class EditorDelegate : public ::testing::Test
{
protected:
    TabulaEditor& delegate() { return *open.editor; }
    VMParameterComponent& bound (int child) { return open.control<VMParameterComponent> (child); }
    // Read from the processor itself, not through the editor, so a test can tell a value that
    // really arrived from one the editor merely reports.
    float parameter (int index) { return open.processor.getParameters()[index]->getValue(); }

    // The tooltip's box for a control: the widest text measured in the default
    // font, 6 + 5 wider, 36 high, centred above the control by the margin.
    juce::Rectangle<int> expectedTooltip (const juce::Component& control, const juce::String& widest, float margin)
    {
        const int w = (int) std::ceil (juce::Font().getStringWidthFloat (widest)) + 6 + 5;
        const auto b = control.getBounds().toFloat();
        // The casts drop the fraction. The large volume knob at y 179 with margin 2 gives 179 - 2
        // - 36 = 141; the small decay slider at y 1 with margin -30 gives 1 + 30 - 36 = -5, so the
        // box may start above the content.
        return { (int) (b.getCentreX() - (float) w / 2), (int) (b.getY() - margin - 36.0f), w, 36 };
    }

    // Declared before the editor, so it is built first and destroyed last.
    DataFolder data;
    OpenEditor open;
};
} // namespace

// A valid gesture on parameter 0 is opened first and left open, so the tooltip is up with a text.
// A call with a bad index that changed the text or hid the box would then show in the checks at
// the end.
TEST_F (EditorDelegate, IndicesWithoutAParameterAreIgnored)
{
    HostListener host (open.processor);
    auto& knob = bound (volumeChild);
    delegate().beginParameterGesture (&knob, 0);
    delegate().setParameterValue (&knob, 0, 0.5f);
    const auto textBefore = open.editor->tooltip->text;
    host.calls.clear();

    // The parameters are 0 to 8, so -1 and 9 are the nearest indices outside on either side.
    for (int index : { -1, 9, -2 })
    {
        delegate().setParameterValue (&knob, index, 0.25f);
        delegate().beginParameterGesture (&knob, index);
        delegate().endParameterGesture (&knob, index);
        EXPECT_EQ (delegate().getParameterText (index), juce::String()) << index;
        EXPECT_EQ (delegate().getParameterValue (index), 0.0f) << index;
        EXPECT_EQ (delegate().getParameterDefaultValue (index), 0.0f) << index;
        EXPECT_EQ (delegate().getParameterName (index), "PAR" + juce::String (index)) << index;
    }

    EXPECT_TRUE (host.calls.empty());
    EXPECT_EQ (open.editor->tooltip->text, textBefore);
    EXPECT_TRUE (open.editor->tooltip->shown);
    // Parameter 0 keeps the 0.5 sent before the loop, and the others must still have their
    // defaults: a bad index may not spill over to a neighbour.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (parameter (i), i == 0 ? 0.5f : ParameterTable::rows[i].normalisedDefault) << i;
}

TEST_F (EditorDelegate, ValuesGoToTheParameterAndTheHost)
{
    HostListener host (open.processor);
    auto& knob = bound (airChild);

    delegate().beginParameterGesture (&knob, 5);
    delegate().setParameterValue (&knob, 5, 0.75f);
    delegate().endParameterGesture (&knob, 5);

    // The order matters as much as the entries: the change has to fall between begin and end, and
    // one value sent may be reported only once.
    EXPECT_EQ (host.calls, (std::vector<std::string> { "begin 5", "change 5", "end 5" }));
    EXPECT_EQ (host.values, (std::vector<float> { 0.75f }));
    EXPECT_EQ (parameter (5), 0.75f);
    EXPECT_EQ (delegate().getParameterValue (5), 0.75f);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (delegate().getParameterDefaultValue (i), ParameterTable::rows[i].normalisedDefault) << i;
}

TEST_F (EditorDelegate, TheProductsTextsAtTheDefaults)
{
    // Entries 1 and 2 are the same because the pad's two parameters share one text, speed first
    // and then depth.
    const char* const texts[9] = { "0.42 dB", "1.81 Hz, 8.0%", "1.81 Hz, 8.0%", "80%", "65%", "30%", "10%", "25%", "15%" };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (delegate().getParameterText (i), juce::String (texts[i])) << i;

    // The pad's two parameters read the pad's own pair, whichever value is asked for.
    auto& pad = open.control<TabulaXYPad> (xyPadChild);
    pad.setValueForParameter (1, 1.0f);
    pad.setValueForParameter (2, 0.005f);
    EXPECT_EQ (delegate().getValueText (1, 1.0f), "6.00 Hz, 0.50%");
    // Asked for 0.3, the depth still reads 0.50%, which is the 0.005 set on the pad above.
    EXPECT_EQ (delegate().getValueText (2, 0.3f), "6.00 Hz, 0.50%");
    EXPECT_EQ (delegate().getValueText (0, 0.0f), "-inf dB");
    EXPECT_EQ (delegate().getValueText (0, 1.0f), "3.52 dB");
    EXPECT_EQ (delegate().getValueText (8, 0.5f), "50%");
}

// A value set through the parameter reads as its whole percent in the tooltip.
TEST_F (EditorDelegate, AWholePercentReadsAsItselfThroughTheParameter)
{
    // As a float, 0.53 lies slightly below 0.53, so a text that cut the fraction off instead of
    // rounding would read 52%.
    auto& air = bound (airChild);
    delegate().beginParameterGesture (&air, 5);
    delegate().setParameterValue (&air, 5, 0.53f);
    EXPECT_EQ (delegate().getParameterText (5), juce::String ("53%"));
    EXPECT_EQ (open.editor->tooltip->text, juce::String ("53%"));
    delegate().endParameterGesture (&air, 5);
}

TEST_F (EditorDelegate, WidestTextsAndMarginsPerControl)
{
    auto& e = *open.editor;
    EXPECT_EQ (e.getWidestValueText (0), "3.52 dB");
    EXPECT_EQ (e.getWidestValueText (1), "6.00 Hz, 0.00%");
    EXPECT_EQ (e.getWidestValueText (2), "6.00 Hz, 0.00%");
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ (e.getWidestValueText (i), "0.00%") << i;

    struct Case { int width, height, child; float margin; };
    // In the small layout the pad and the decay slider start at y 1. With a margin of 2 their 36
    // high box would begin at -37, wholly above the content; -30 puts it at -5, mostly over the
    // control. The other controls lie low enough for 2, such as air at y 82, whose box begins at
    // 44. Widths 1001 and 1000 are the two sides of the switch between layouts.
    const Case cases[] = {
        { 1024, 335, xyPadChild, 2.0f }, { 1024, 335, decayChild, 2.0f }, { 1024, 335, volumeChild, 2.0f },
        { 1001, 335, xyPadChild, 2.0f },
        { 1000, 335, xyPadChild, -30.0f }, { 570, 177, xyPadChild, -30.0f }, { 570, 177, decayChild, -30.0f },
        { 570, 177, phaseChild, 2.0f }, { 570, 177, volumeChild, 2.0f }, { 570, 177, airChild, 2.0f },
    };
    for (const auto& c : cases)
    {
        // No message loop runs between this and the check, so the margin is read for the size just
        // set, before the editor moves on to a whole layout's size.
        e.setSize (c.width, c.height);
        EXPECT_EQ (e.getTooltipMargin (&open.child (c.child)), c.margin) << c.width << " child " << c.child;
    }
}

TEST_F (EditorDelegate, TheTooltipShowsAboveTheControlFromPressToRelease)
{
    struct Case { const char* what; int width, height, child, index; float margin; const char* text; };
    const Case cases[] = {
        { "volume, large", 1024, 335, volumeChild, 0, 2.0f, "-2.50 dB" },
        // The speed from the value sent, the depth from the pad; and for the
        // depth parameter both from the pad.
        { "pad's speed, large", 1024, 335, xyPadChild, 1, 2.0f, "3.00 Hz, 8.0%" },
        { "pad's depth, large", 1024, 335, xyPadChild, 2, 2.0f, "1.81 Hz, 8.0%" },
        { "phase, large", 1024, 335, phaseChild, 3, 2.0f, "50%" },
        { "pad, small", 570, 177, xyPadChild, 2, -30.0f, "1.81 Hz, 8.0%" },
        { "decay, small", 570, 177, decayChild, 4, -30.0f, "50%" },
        { "air, small", 570, 177, airChild, 5, 2.0f, "50%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open.editor->setSize (c.width, c.height);
        auto& control = bound (c.child);
        auto& tip = *open.editor->tooltip;

        tip.justification = juce::Justification::topLeft; // to see the editor hand over its own
        delegate().beginParameterGesture (&control, c.index);
        EXPECT_EQ (tip.justification, juce::Justification::centred); // 36
        // Sharing the controls' parent puts the box in the same coordinates as their bounds, which
        // is why the expected rectangle needs no conversion.
        EXPECT_EQ (tip.getParentComponent(), &open.content());
        EXPECT_EQ (tip.getBounds(), expectedTooltip (control, open.editor->getWidestValueText (c.index), c.margin));
        EXPECT_TRUE (tip.shown);
        // One editor serves all cases, so from the second on this also shows that beginning a
        // gesture clears the text the last one left.
        EXPECT_EQ (tip.text, juce::String()); // empty until the first value

        // This reaches the parameter but does not move the control: after the speed case sends
        // 0.5, the depth case still reads 1.81 Hz from the pad.
        delegate().setParameterValue (&control, c.index, 0.5f);
        EXPECT_EQ (tip.text, juce::String (c.text));

        delegate().endParameterGesture (&control, c.index);
        EXPECT_FALSE (tip.shown);
    }
}

//==============================================================================
// Real mouse events through a window, as a host's window delivers them.
class EditorMouse : public widgettest::MouseTest
{
protected:
    DataFolder data;
    OpenEditor open;
};

TEST_F (EditorMouse, DraggingAKnobTellsTheHostInsideOneGesture)
{
    auto& knob = open.control<VMParameterComponent> (volumeChild);
    HostListener host (open.processor);
    const auto start = knob.getValue();
    {
        widgettest::MouseDriver driver (*open.editor, knob);
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        driver.hover (centre);
        driver.press (centre);
        EXPECT_TRUE (open.editor->tooltip->shown);
        driver.dragTo (centre.translated (0.0f, -20.0f));
        EXPECT_EQ (open.editor->tooltip->text, open.editor->getParameterText (0));
        driver.dragTo (centre.translated (0.0f, -40.0f));
        // Released where the last drag ended, so no third change is due. The press alone sends
        // none either, which leaves one change for each drag.
        driver.release (centre.translated (0.0f, -40.0f));
        EXPECT_FALSE (open.editor->tooltip->shown);
    }

    EXPECT_EQ (host.calls, (std::vector<std::string> { "begin 0", "change 0", "change 0", "end 0" }));
    // Stops the test here if the count is wrong, since the lines below index both values.
    ASSERT_EQ (host.values.size(), 2u);
    EXPECT_GT (host.values[0], start);
    EXPECT_GT (host.values[1], host.values[0]);
    EXPECT_EQ (open.processor.getParameters()[0]->getValue(), host.values[1]);
    EXPECT_EQ (knob.getValue(), host.values[1]);
}

TEST_F (EditorMouse, DraggingThePadMovesBothItsParameters)
{
    auto& pad = open.control<TabulaXYPad> (xyPadChild);
    HostListener host (open.processor);
    {
        widgettest::MouseDriver driver (*open.editor, pad);
        driver.hover ({ 100.0f, 100.0f });
        driver.press ({ 100.0f, 100.0f });
        driver.dragTo ({ 127.0f, 73.0f });
        // Depth is the last of the two changes sent, so the tooltip holds the text for index 2.
        EXPECT_EQ (open.editor->tooltip->text, open.editor->getValueText (2, pad.getYValue()));
        driver.release ({ 127.0f, 73.0f });
    }

    // Both gestures open before either value changes and close after both have, so the host sees
    // one move of two parameters.
    EXPECT_EQ (host.calls, (std::vector<std::string> { "begin 1", "begin 2", "change 1", "change 2", "end 1", "end 2" }));
    // The drag is relative: it adds to the defaults 0.3 and 0.08 instead of jumping to the
    // pointer. 27 units right and 27 up on a pad 254 wide and high add about 0.106 to each, giving
    // about 0.406 and 0.186. The sum may round differently in the pad, hence the comparison with a
    // tolerance.
    EXPECT_FLOAT_EQ (open.processor.getParameters()[1]->getValue(), 0.3f + 27.0f / 254.0f);
    EXPECT_FLOAT_EQ (open.processor.getParameters()[2]->getValue(), 0.08f + 27.0f / 254.0f);
}
