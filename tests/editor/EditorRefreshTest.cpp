// What the editor follows: the output peaks on its meters, parameter changes from
// elsewhere, and states the processor reads.

#include "EditorTestSupport.h"

#include "widgets/TabulaMeters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace editortest;

namespace
{
class EditorRefresh : public ::testing::Test
{
protected:
    TabulaMeters& meters() { return open.control<TabulaMeters> (metersChild); }

    DataFolder data;
    OpenEditor open;
};

// A state of nine values and the two words, as a host stores it.
juce::MemoryBlock stateOf (const float (&values)[9])
{
    juce::MemoryBlock block;
    for (float v : values)
        ProcessorTestSupport::appendFloat (block, v);
    ProcessorTestSupport::appendWord (block, 0);
    ProcessorTestSupport::appendWord (block, 0);
    return block;
}

// What each control shows, in the parameters' order.
struct Shown
{
    const char* what;
    int child;
    std::function<float (const OpenEditor&)> value;
};

const Shown shownValues[] = {
    { "volume", volumeChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (volumeChild).getValue(); } },
    { "speed", xyPadChild, [] (const OpenEditor& o) { return o.control<TabulaXYPad> (xyPadChild).getXValue(); } },
    { "depth", xyPadChild, [] (const OpenEditor& o) { return o.control<TabulaXYPad> (xyPadChild).getYValue(); } },
    { "phase", phaseChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (phaseChild).getValue(); } },
    { "decay", decayChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (decayChild).getValue(); } },
    { "air", airChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (airChild).getValue(); } },
    { "low", lowChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (lowChild).getValue(); } },
    { "mid", midChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (midChild).getValue(); } },
    { "high", highChild, [] (const OpenEditor& o) { return o.control<VMParameterComponent> (highChild).getValue(); } },
};
} // namespace

TEST_F (EditorRefresh, EachTickShowsThePeaksInDecibelsAndTakesThem)
{
    struct Case { float left, right, leftDb, rightDb; };
    const Case cases[] = {
        { 1.0f, 1.0f, 0.0f, 0.0f },
        { 0.00001f, 0.0f, -100.0f, -100.0f },        // at the floor and below it
        { 0.00002f, 0.5f, 20.0f * std::log10 (0.00002f), 20.0f * std::log10 (0.5f) },
        { 2.0f, 0.25f, 20.0f * std::log10 (2.0f), 20.0f * std::log10 (0.25f) },
    };

    for (const auto& c : cases)
    {
        // A fresh meter each time: a meter falls by 1 dB a tick only.
        OpenEditor fresh;
        auto& m = fresh.control<TabulaMeters> (metersChild);
        fresh.processor.setPeaks (c.left, c.right);
        fresh.editor->timerCallback();

        EXPECT_FLOAT_EQ (m.left.levelDb, c.leftDb) << c.left;
        EXPECT_FLOAT_EQ (m.right.levelDb, c.rightDb) << c.right;
        EXPECT_EQ (fresh.processor.peakLeft(), 0.0f);
        EXPECT_EQ (fresh.processor.peakRight(), 0.0f);
    }
}

TEST_F (EditorRefresh, TheRunningTimerBringsValuesAndPeaksToTheScreen)
{
    // About one tick a frame at 60 Hz.
    EXPECT_EQ (open.editor->getTimerInterval(), 16);

    // A host sets the air parameter and the audio thread raises a peak; the
    // running timer brings both to the screen.
    open.processor.getParameterList()[5]->setValueNotifyingHost (0.9f);
    open.processor.setPeaks (1.0f, 0.5f);

    // At least two ticks: one that takes the peaks, one in which the meter falls.
    const auto& air = open.control<VMParameterComponent> (airChild);
    for (int waited = 0; waited < 3000 && ! (air.getValue() == 0.9f && meters().left.levelDb < 0.0f); waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (open.control<VMParameterComponent> (airChild).getValue(), 0.9f);
    EXPECT_EQ (open.processor.peakLeft(), 0.0f);
    EXPECT_EQ (open.processor.peakRight(), 0.0f);
    // Raised to 0 dB at once, then falling a decibel a tick.
    EXPECT_LT (meters().left.levelDb, 0.0f);
    EXPECT_GT (meters().left.levelDb, -20.0f);
}

TEST_F (EditorRefresh, AStateTheProcessorReadsReachesEveryWidget)
{
    const float values[9] = { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 0.99f };
    const auto state = stateOf (values);
    open.editor->stopTimer(); // only the change message may refresh them here

    open.processor.setStateInformation (state.getData(), (int) state.getSize());
    for (size_t i = 0; i < std::size (shownValues); ++i)
        EXPECT_NE (shownValues[i].value (open), values[i]) << shownValues[i].what << " before the message";

    open.processor.dispatchPendingMessages();
    for (size_t i = 0; i < std::size (shownValues); ++i)
        EXPECT_EQ (shownValues[i].value (open), values[i]) << shownValues[i].what;
}

TEST_F (EditorRefresh, AClosedEditorNoLongerListens)
{
    const float values[9] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    const auto state = stateOf (values);
    {
        OpenEditor other;
        other.processor.setStateInformation (state.getData(), (int) state.getSize());
        // Closed with its change message still on the way.
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    // The message still goes out, to the listeners that are left.
    ProcessorTestSupport::ChangeCounter counter (open.processor);
    open.processor.setStateInformation (state.getData(), (int) state.getSize());
    open.processor.editorBeingDeleted (open.editor.get());
    open.editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.count, 1);
}
