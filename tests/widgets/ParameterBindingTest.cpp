/*
 * Pins how a VMParameterComponent and its delegate exchange values. A refresh asks the delegate
 * for the value at the widget's index, compares it with the one shown, and on a difference stores
 * and repaints it, sending it back only if asked to notify. The recording delegate logs these
 * calls in order and the counting widget counts repaints, so the tests can tell a needless call
 * from a missing one. The last test walks a component tree and checks which widgets are refreshed
 * and in which order.
 */
#include <gtest/gtest.h>

#include "widgets/VMParameterComponent.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
// Records every call a widget makes, in order, and answers values per index.
struct RecordingDelegate : VMParameterDelegate
{
    // Records the value without putting it into values, so a widget sending a value back does not
    // alter what the next get answers.
    void setParameterValue (VMParameterComponent* sender, int index, float v) override
    {
        log.push_back ("set " + std::to_string (index));
        sentValues.push_back (v);
        senders.push_back (sender);
    }

    float getParameterValue (int index) override
    {
        log.push_back ("get " + std::to_string (index));
        // Uses find because operator[] would add an entry for each unknown index; such an index
        // answers 0.
        const auto it = values.find (index);
        return it == values.end() ? 0.0f : it->second;
    }

    std::map<int, float> values;
    std::vector<std::string> log;
    std::vector<float> sentValues;
    std::vector<VMParameterComponent*> senders;
};

// Counts the virtual repaint path a refresh must take.
struct CountingWidget : VMParameterComponent
{
    void setValueAndRepaint (float v) override
    {
        ++repaints;
        VMParameterComponent::setValueAndRepaint (v);
    }

    int repaints = 0;
};

// NaN compares unequal to everything, itself included, which is what the NaN cases rely on.
const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (ParameterDelegate, DefaultsAnswerHarmlessValues)
{
    VMParameterDelegate d;

    // The name is "PAR" with the index appended as it is, even for the unbound index -1.
    const std::vector<std::pair<int, const char*>> names { { 3, "PAR3" }, { 7, "PAR7" }, { 0, "PAR0" }, { -1, "PAR-1" }, { 12, "PAR12" } };

    for (const auto& [index, name] : names)
    {
        EXPECT_EQ (d.getParameterName (index), name);
        EXPECT_EQ (d.getParameterText (index), "strVal");
        EXPECT_EQ (d.getParameterValue (index), 0.0f);
        EXPECT_EQ (d.getParameterDefaultValue (index), 0.0f);
    }
}

TEST (ParameterComponent, StartsUnboundAtZero)
{
    CountingWidget w;
    EXPECT_EQ (w.getValue(), 0.0f);
    EXPECT_EQ (w.getParameterIndex(), -1);
    EXPECT_FALSE (w.refreshFromParameter (true)) << "no delegate yet";
}

TEST (ParameterComponent, RefreshTakesOnlyChangedValues)
{
    struct Case
    {
        const char* what;
        float shown;
        float parameter;
        bool notify;
        bool changed;
    };
    // The comparison is exact: one float step above 0.5 counts as a change, while 0.0 and -0.0 are
    // equal. A NaN on either side counts as changed.
    const std::vector<Case> cases {
        { "equal value", 0.25f, 0.25f, true, false },
        { "equal value, no notification", 0.25f, 0.25f, false, false },
        { "changed value", 0.25f, 0.75f, false, true },
        { "changed value, notified", 0.25f, 0.75f, true, true },
        { "tiny change", 0.5f, std::nextafter (0.5f, 1.0f), false, true },
        { "NaN parameter", 0.5f, notANumber, true, true },
        { "NaN shown", notANumber, 0.5f, false, true },
        { "negative zero equals zero", 0.0f, -0.0f, true, false },
    };

    for (const auto& c : cases)
    {
        RecordingDelegate d;
        d.values[4] = c.parameter;
        CountingWidget w;
        w.setDelegate (&d);
        w.setParameterIndex (4);
        // Must neither repaint nor reach the delegate, as the counts and the log below are
        // expected to hold the refresh alone.
        w.setValue (c.shown, false);

        EXPECT_EQ (w.refreshFromParameter (c.notify), c.changed) << c.what;
        EXPECT_EQ (w.repaints, c.changed ? 1 : 0) << c.what;

        // The delegate is asked once whatever the outcome; a "set" may only follow that "get".
        std::vector<std::string> expectedLog { "get 4" };

        if (c.changed && c.notify)
            expectedLog.push_back ("set 4");

        EXPECT_EQ (d.log, expectedLog) << c.what;

        if (c.changed)
        {
            const float shown = w.getValue();
            // NaN fails ==, so a NaN parameter is matched by asking whether both are NaN.
            EXPECT_TRUE (shown == c.parameter || (std::isnan (shown) && std::isnan (c.parameter))) << c.what;
        }

        if (c.changed && c.notify)
        {
            EXPECT_EQ (d.senders.front(), &w);
            EXPECT_TRUE (d.sentValues.front() == w.getValue() || std::isnan (d.sentValues.front())) << c.what;
        }
    }
}

TEST (ParameterComponent, NaNParameterRepaintsAtEveryRefresh)
{
    RecordingDelegate d;
    d.values[2] = notANumber;
    CountingWidget w;
    w.setDelegate (&d);
    w.setParameterIndex (2);

    // After the first round the widget already shows NaN, but NaN differs from NaN, so each of the
    // three refreshes counts as a change.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (w.refreshFromParameter (false));

    EXPECT_EQ (w.repaints, 3);
}

TEST (ParameterComponent, UnboundWidgetAsksForIndexMinusOne)
{
    RecordingDelegate d;
    d.values[-1] = 0.5f;
    CountingWidget w;
    w.setDelegate (&d);

    // An index of -1 does not stop a refresh: the widget shows 0, the delegate answers 0.5 for -1,
    // and the difference is taken over and sent back like any other.
    EXPECT_TRUE (w.refreshFromParameter (true));
    EXPECT_EQ (d.log, (std::vector<std::string> { "get -1", "set -1" }));
    EXPECT_EQ (w.getValue(), 0.5f);
}

TEST (ParameterComponent, RefreshWithoutDelegateChangesNothing)
{
    CountingWidget w;
    w.setParameterIndex (3);
    w.setValue (0.3f, false);

    // With no delegate to ask, the refresh reports no change and keeps the 0.3 set by hand, with
    // or without notification.
    EXPECT_FALSE (w.refreshFromParameter (false));
    EXPECT_FALSE (w.refreshFromParameter (true));
    EXPECT_EQ (w.getValue(), 0.3f);
    EXPECT_EQ (w.repaints, 0);

    // Nor does a tree walk that meets it.
    juce::Component root;
    root.addAndMakeVisible (w);
    VMParameterComponent::refreshComponentTree (&root);
    EXPECT_EQ (w.getValue(), 0.3f);
}

TEST (ParameterComponent, SetValueForParameterIgnoresTheIndex)
{
    CountingWidget w;
    w.setParameterIndex (1);
    // The widget is bound to index 1, yet a value meant for index 6 is taken all the same; a
    // caller has to pick the right widget itself.
    w.setValueForParameter (6, 0.9f);
    EXPECT_EQ (w.getValue(), 0.9f);
    EXPECT_EQ (w.repaints, 1) << "goes through the overridable repaint path";
}

TEST (ParameterComponent, TreeWalkRefreshesEveryBoundWidgetOnce)
{
    // root
    //   plain
    //     hidden widget (index 1)
    //   outer widget (index 2)
    //     nested widget (index 3): never reached
    //   hidden plain
    //     deep widget (index 4)
    //   last widget (index 5)
    RecordingDelegate d;

    // No value is 0, which is what a new widget shows, so each widget the walk reaches has a
    // change to take.
    for (int i = 1; i <= 5; ++i)
        d.values[i] = 0.1f * (float) i;

    juce::Component root, plain, hiddenPlain;
    CountingWidget hidden, outer, nested, deep, last;
    const std::vector<std::pair<CountingWidget*, int>> widgets { { &hidden, 1 }, { &outer, 2 }, { &nested, 3 }, { &deep, 4 }, { &last, 5 } };

    for (auto [w, index] : widgets)
    {
        w->setDelegate (&d);
        w->setParameterIndex (index);
    }

    root.addAndMakeVisible (plain);
    // addChildComponent leaves the child invisible, so this widget and the hidden plain component
    // show that visibility does not matter to the walk.
    plain.addChildComponent (hidden);
    root.addAndMakeVisible (outer);
    // The walk does not descend into a parameter widget, so this one is never asked about and
    // keeps its 0.
    outer.addAndMakeVisible (nested);
    root.addChildComponent (hiddenPlain);
    hiddenPlain.addAndMakeVisible (deep);
    root.addAndMakeVisible (last);

    VMParameterComponent::refreshComponentTree (&root);

    // In list order, without anything sent back.
    EXPECT_EQ (d.log, (std::vector<std::string> { "get 1", "get 2", "get 4", "get 5" }));
    EXPECT_EQ (hidden.getValue(), 0.1f);
    EXPECT_EQ (outer.getValue(), 0.2f);
    EXPECT_EQ (nested.getValue(), 0.0f);
    EXPECT_EQ (deep.getValue(), 0.4f);
    EXPECT_EQ (last.getValue(), 0.5f);

    // A second walk finds nothing changed.
    VMParameterComponent::refreshComponentTree (&root);
    // Four is one repaint for each widget reached in the first walk; the second one adds none
    // because the values are now equal.
    EXPECT_EQ (hidden.repaints + outer.repaints + deep.repaints + last.repaints, 4);

    // A null root has to be accepted and do nothing.
    VMParameterComponent::refreshComponentTree (nullptr);
}
