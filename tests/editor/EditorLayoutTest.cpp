// The two layouts: the content's place at each editor size, every control's
// bounds, knob sizes and captions, switching back and forth, and the repaint of
// the whole editor once its window has a new size.

#include "EditorTestSupport.h"

#include "ControlTestSupport.h"
#include "WidgetTestSupport.h"
#include "widgets/KnobImageNames.h"
#include "widgets/TabulaMeters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace editortest;

namespace
{
// One editor size with the layout it must pick and the content's expected rectangle, in the
// editor's coordinates.
struct ContentCase
{
    int width, height;
    bool large;
    juce::Rectangle<int> content;
};

// The layout at a size as it is set, before the editor goes on to the whole
// layout's size (or while a host holds it there).
const ContentCase contentCases[] = {
    { 1024, 335, true, { 0, 0, 1024, 335 } },
    // Each edge is rounded on its own, halves to even: 0.5 gives 0, 1024.5 gives 1024.
    { 1025, 335, true, { 0, 0, 1024, 335 } },
    // 0.5 gives 0 and 335.5 gives 336: one taller than the layout.
    { 1024, 336, true, { 0, 0, 1024, 336 } },
    { 1025, 336, true, { 0, 0, 1024, 336 } },
    // -11.5 gives -12, 1012.5 gives 1012.
    { 1001, 335, true, { -12, 0, 1024, 335 } },
    { 1000, 335, false, { 215, 79, 570, 177 } },
    { 1000, 177, false, { 215, 0, 570, 177 } },
    { 570, 177, false, { 0, 0, 570, 177 } },
    { 570, 335, false, { 0, 79, 570, 177 } },
};

// A size asked for, by a host or a drag on the window's corner, and the whole
// layout it ends at: the large one when wider than 1000, else the small one.
struct RequestCase
{
    int width, height;
    bool large;
};

const RequestCase requestCases[] = {
    { 1024, 177, true },
    { 1010, 250, true },
    { 1001, 177, true },
    { 1000, 335, false },
    { 900, 300, false },
    { 570, 177, false },
    { 1024, 335, true },
    { 400, 100, false },
    { 2000, 2000, true },
};

juce::Point<int> wholeLayout (bool large)
{
    return large ? juce::Point<int> (1024, 335) : juce::Point<int> (570, 177);
}

// What one layout must give, in the content's coordinates, so it holds wherever the content sits.
// Many neighbouring fields share a type: values in the wrong order would still compile.
struct Placement
{
    juce::Rectangle<int> xyPad, phase, decay, eq;
    // Knobs have a position only; their width and height follow from the size class.
    juce::Point<int> low, mid, high, air, volume;
    // Size classes that choose a face picture, not pixels. The air knob has none here because it
    // is 1 in both layouts.
    int driveSize, volumeSize;
    juce::Rectangle<int> meters;
    VMPlacement phaseCaption;
    juce::Point<float> phaseOffset;
    bool eqLines;
};

const Placement largePlacement {
    { 25, 57, 254, 254 }, { 297, 64, 174, 32 }, { 368, 137, 32, 174 }, { 496, 130, 208, 85 },
    { 496, 151 }, { 568, 151 }, { 640, 151 }, { 856, 80 }, { 840, 179 }, 2, 3,
    { 996, 124, 13, 135 }, VMPlacement::Bottom, { 0.0f, -10.0f }, true
};

// The drive and volume knobs are one size class down from the large layout, while the meters keep
// their 13 x 135.
const Placement smallPlacement {
    { 1, 1, 174, 174 }, { 177, 136, 118, 32 }, { 184, 1, 32, 118 }, { 234, 37, 160, 67 },
    { 234, 56 }, { 290, 56 }, { 346, 56 }, { 408, 82 }, { 472, 66 }, 1, 2,
    { 552, 36, 13, 135 }, VMPlacement::Right, { 0.0f, 0.0f }, false
};

class EditorLayout : public ::testing::Test
{
protected:
    // The size a knob of that size class has: half its face picture.
    juce::Point<int> knobSize (int sizeIndex)
    {
        // The face is drawn at half its pixels. The division is integral, so an odd pixel is
        // dropped: 101 would give 50.
        const auto face = loadAssetImage (archive, knobFrontImageName (sizeIndex).toRawUTF8());
        return { face.getWidth() / 2, face.getHeight() / 2 };
    }

    void expectPlacement (const Placement& p)
    {
        EXPECT_EQ (open.child (xyPadChild).getBounds(), p.xyPad);
        EXPECT_EQ (open.child (phaseChild).getBounds(), p.phase);
        EXPECT_EQ (open.child (decayChild).getBounds(), p.decay);
        EXPECT_EQ (open.child (eqChild).getBounds(), p.eq);
        EXPECT_EQ (open.child (metersChild).getBounds(), p.meters);

        const auto& phase = open.control<TabulaSlider> (phaseChild);
        EXPECT_EQ (phase.textStyle.placement, p.phaseCaption);
        EXPECT_EQ (phase.textStyle.offset, p.phaseOffset);
        const auto& decay = open.control<TabulaSlider> (decayChild);
        // The decay caption is the same in both layouts, unlike the phase caption, so its expected
        // values are fixed here.
        EXPECT_EQ (decay.textStyle.placement, VMPlacement::Bottom);
        EXPECT_EQ (decay.textStyle.offset, juce::Point<float>());
        EXPECT_EQ (open.control<EQPlate> (eqChild).showLines, p.eqLines);

        struct Knob { const char* what; int child; juce::Point<int> at; int size; };
        for (const auto& k : { Knob { "low", lowChild, p.low, p.driveSize }, Knob { "mid", midChild, p.mid, p.driveSize },
                               Knob { "high", highChild, p.high, p.driveSize }, Knob { "air", airChild, p.air, 1 },
                               Knob { "volume", volumeChild, p.volume, p.volumeSize } })
        {
            const auto& knob = open.control<TabulaKnob> (k.child);
            EXPECT_EQ (knob.getPosition(), k.at) << k.what;
            EXPECT_EQ (knob.getSizeIndex(), k.size) << k.what;
            // Checks the real bounds as well as the class, so a knob that changed its class
            // without resizing would fail.
            EXPECT_EQ (juce::Point<int> (knob.getWidth(), knob.getHeight()), knobSize (k.size)) << k.what;
        }
    }

    DataFolder data;
    // Built from the data folder's path, so it must stay declared after it.
    AssetArchive archive { data.archiveFile().getFullPathName() };
    OpenEditor open;
};
} // namespace

TEST_F (EditorLayout, OpensLargeWithTheControlsInOrderBeforeTheMeters)
{
    EXPECT_EQ (open.editor->getWidth(), 1024);
    EXPECT_EQ (open.editor->getHeight(), 335);
    EXPECT_EQ (open.editor->getNumChildComponents(), 1);
    // Stops here on a wrong count, because the checks below reach the children by index.
    ASSERT_EQ (open.content().getNumChildComponents(), (int) numChildren);

    EXPECT_NE (dynamic_cast<TabulaXYPad*> (&open.child (xyPadChild)), nullptr);
    EXPECT_NE (dynamic_cast<TabulaSlider*> (&open.child (phaseChild)), nullptr);
    EXPECT_NE (dynamic_cast<TabulaSlider*> (&open.child (decayChild)), nullptr);
    EXPECT_NE (dynamic_cast<EQPlate*> (&open.child (eqChild)), nullptr);
    for (int i : { lowChild, midChild, highChild, volumeChild })
        EXPECT_NE (dynamic_cast<ResizeableTabulaKnob*> (&open.child (i)), nullptr) << i;
    // The air knob must be the plain kind: its size never changes between the layouts.
    EXPECT_EQ (dynamic_cast<ResizeableTabulaKnob*> (&open.child (airChild)), nullptr);
    EXPECT_NE (dynamic_cast<TabulaKnob*> (&open.child (airChild)), nullptr);
    EXPECT_NE (dynamic_cast<TabulaMeters*> (&open.child (metersChild)), nullptr);

    // Each control moves its own parameter.
    struct Binding { int child, index; };
    // The pad is left out because it moves two parameters, 1 and 2, and has no single index to
    // compare.
    for (const auto& b : { Binding { phaseChild, 3 }, Binding { decayChild, 4 }, Binding { lowChild, 6 },
                           Binding { midChild, 7 }, Binding { highChild, 8 }, Binding { airChild, 5 }, Binding { volumeChild, 0 } })
        EXPECT_EQ (open.control<VMParameterComponent> (b.child).getParameterIndex(), b.index) << b.child;

    EXPECT_EQ (open.editor->background.fillColour, juce::Colour (0xFFD3E6F2));
    EXPECT_TRUE (open.editor->presetBarAtTop);
    EXPECT_TRUE (open.editor->cornerShown);
    expectPlacement (largePlacement);
}

TEST_F (EditorLayout, TheWidthPicksTheLayoutAndTheContentIsCentred)
{
    for (const auto& c : contentCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        open.editor->setSize (c.width, c.height);

        EXPECT_EQ (open.content().getBounds(), c.content);
        // These stay at the layout's exact size even when rounding makes the content taller: at
        // 1024 x 336 the content is 336 high but this is still 335.
        EXPECT_EQ (open.editor->contentWidth, c.large ? 1024.0f : 570.0f);
        EXPECT_EQ (open.editor->contentHeight, c.large ? 335.0f : 177.0f);
        expectPlacement (c.large ? largePlacement : smallPlacement);

        // The background is composed at twice the layout's size, whatever the
        // content's rounded size.
        ASSERT_NE (open.editor->background.renderedImage, nullptr);
        // Twice 1024 x 335 is 2048 x 670, and twice 570 x 177 is 1140 x 354.
        EXPECT_EQ (open.editor->background.renderedImage->getWidth(), c.large ? 2048 : 1140);
        EXPECT_EQ (open.editor->background.renderedImage->getHeight(), c.large ? 670 : 354);
    }
}

TEST_F (EditorLayout, CaptionsAndOrientationsHoldInBothLayouts)
{
    // The pad's captions as a pad of the same art draws them for its extras.
    const auto padCaptions = [] (TabulaXYPad& pad)
    {
        juce::Image image (juce::Image::ARGB, pad.getWidth() * 2, pad.getHeight() * 2, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        pad.renderExtras (g, image.getBounds().toFloat(), {});
        return image;
    };

    for (const bool large : { true, false })
    {
        SCOPED_TRACE (large ? "large" : "small");
        const auto whole = wholeLayout (large);
        open.editor->setSize (whole.x, whole.y);

        const auto& phase = open.control<TabulaSlider> (phaseChild);
        EXPECT_TRUE (phase.horizontal);
        EXPECT_EQ (phase.label, "L/R PHASE");
        const auto& decay = open.control<TabulaSlider> (decayChild);
        EXPECT_FALSE (decay.horizontal);
        EXPECT_EQ (decay.label, "DECAY");

        struct Caption { int child; const char* text; };
        for (const auto& k : { Caption { lowChild, "LOW" }, Caption { midChild, "MID" }, Caption { highChild, "HIGH" },
                               Caption { airChild, "AIR" }, Caption { volumeChild, "VOLUME" } })
            EXPECT_EQ (open.control<TabulaKnob> (k.child).label, k.text) << k.text;

        auto& pad = open.control<TabulaXYPad> (xyPadChild);
        TabulaXYPad reference, swapped;
        reference.setup (nullptr, archive, "SPEED", "DEPTH");
        swapped.setup (nullptr, archive, "DEPTH", "SPEED");
        for (auto* p : { &reference, &swapped })
            p->setBounds (pad.getBounds());
        EXPECT_TRUE (widgettest::sameImage (padCaptions (pad), padCaptions (reference)));
        EXPECT_FALSE (widgettest::sameImage (padCaptions (pad), padCaptions (swapped)));
    }
}

TEST_F (EditorLayout, SwitchingBackAndForthEndsInTheSameState)
{
    // The second round starts from a state that has already been switched, so anything left over
    // from the first, such as a caption offset or a knob size, would show.
    for (int round = 0; round < 2; ++round)
    {
        open.editor->setSize (570, 177);
        expectPlacement (smallPlacement);
        open.editor->setSize (1024, 335);
        expectPlacement (largePlacement);
    }
}

TEST_F (EditorLayout, AHostMaySizeItWithinBothLayoutsOnly)
{
    // A VST3 host's size check reads only these: it clamps a request into the
    // range that spans both layouts.
    ASSERT_TRUE (open.editor->isResizable());
    auto* limits = open.editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 570);
    EXPECT_EQ (limits->getMinimumHeight(), 177);
    EXPECT_EQ (limits->getMaximumWidth(), 1024);
    EXPECT_EQ (limits->getMaximumHeight(), 335);
    EXPECT_EQ (limits->getFixedAspectRatio(), 0.0);
    // Opened at the large layout's size, whatever the limits.
    EXPECT_EQ (open.editor->getBounds().getWidth(), 1024);
    EXPECT_EQ (open.editor->getBounds().getHeight(), 335);
}

TEST_F (EditorLayout, EverySizeRequestEndsAtAWholeLayout)
{
    for (const auto& c : requestCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // As a host's onSize sets it: the editor takes the whole layout's size
        // once the call is over.
        open.editor->setSize (c.width, c.height);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        const auto whole = wholeLayout (c.large);
        EXPECT_EQ (open.editor->getWidth(), whole.x);
        EXPECT_EQ (open.editor->getHeight(), whole.y);
        EXPECT_EQ (open.content().getBounds(), juce::Rectangle<int> (0, 0, whole.x, whole.y));
        expectPlacement (c.large ? largePlacement : smallPlacement);
    }
}

TEST_F (EditorLayout, TheConstrainerAnswersTheWholeLayoutARequestEndsAt)
{
    auto* limits = open.editor->getConstrainer();
    ASSERT_NE (limits, nullptr);

    for (const auto& c : requestCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto whole = wholeLayout (c.large);

        // Dragged by the bottom right corner: the top left stays.
        juce::Rectangle<int> bounds (10, 20, c.width, c.height);
        limits->checkBounds (bounds, open.editor->getBounds(), { 0, 0, 1600, 1000 }, false, false, true, true);
        EXPECT_EQ (bounds, juce::Rectangle<int> (10, 20, whole.x, whole.y));

        // Dragged by the top left corner: the bottom right stays.
        bounds = { 10, 20, c.width, c.height };
        limits->checkBounds (bounds, open.editor->getBounds(), { 0, 0, 1600, 1000 }, true, true, false, false);
        EXPECT_EQ (bounds, juce::Rectangle<int> (10 + c.width - whole.x, 20 + c.height - whole.y, whole.x, whole.y));

        // A corner resizer's path, which takes the answer at once.
        open.editor->setBoundsConstrained ({ 0, 0, c.width, c.height });
        EXPECT_EQ (open.editor->getBounds(), juce::Rectangle<int> (0, 0, whole.x, whole.y));
    }
}

// A host may close the editor between a size it cannot fill and the message that
// would give it the whole layout's size; the message must leave it alone (the
// sanitizer build catches one that reaches the deleted editor).
TEST (EditorLayoutClosing, AnEditorClosedBeforeItTakesTheWholeLayoutIsLeftAlone)
{
    DataFolder data;
    {
        OpenEditor closing;
        closing.editor->setSize (900, 300);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

namespace
{
// The window a VST3 wrapper keeps around the editor: on the desktop, it hands its
// own size to the editor, and takes the editor's size only when the host answers
// (here: when the test says so), as the wrapper takes it in the host's onSize.
struct HostWindow : juce::Component
{
    HostWindow() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void resized() override
    {
        if (auto* editor = getChildComponent (0))
            editor->setBounds (getLocalBounds());
    }
};

// Every repaint the editor asks for, its own and its children's, in its own
// coordinates; it paints nothing itself.
struct RepaintAreas : juce::CachedComponentImage
{
    RepaintAreas (juce::Component& c, std::vector<juce::Rectangle<int>>& a) : component (c), areas (a) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    std::vector<juce::Rectangle<int>>& areas;
};

class EditorWindowRepaint : public widgettest::MouseTest
{
protected:
    void SetUp() override
    {
        widgettest::MouseTest::SetUp();
        if (IsSkipped())
            return;

        // Only the test's own ticks run.
        open.editor->stopTimer();
        window.addAndMakeVisible (*open.editor);
        window.setSize (open.editor->getWidth(), open.editor->getHeight());
        window.addToDesktop (0);
        window.setVisible (true);
        open.editor->setCachedComponentImage (new RepaintAreas (*open.editor, areas));
    }

    void TearDown() override { window.removeFromDesktop(); }

    // How many repaints one tick asks for of the whole editor.
    int wholeRepaintsOfOneTick()
    {
        areas.clear();
        open.editor->timerCallback();
        return (int) std::count (areas.begin(), areas.end(), open.editor->getLocalBounds());
    }

    DataFolder data;
    std::vector<juce::Rectangle<int>> areas; // outlives the editor, which logs into it
    OpenEditor open;
    HostWindow window;
};
} // namespace

// Repaints the editor asks for while its window still has a smaller size are
// clipped to that size, and the window system's own notice of the newly shown
// part may never be handled: after each size change, the first tick on which
// the window has the editor's size repaints the whole editor, once.
TEST_F (EditorWindowRepaint, AfterASizeChangeTheWholeEditorIsRepaintedOnceTheWindowHasTheSize)
{
    struct Case { int width, height; bool large; };
    const Case cases[] = {
        { 1010, 250, true },  // grows to 1024 x 335 past the window
        { 1024, 177, true },
        { 900, 300, false },  // shrinks to 570 x 177 within the window
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // The host's size: the editor lays itself out for it, then takes its whole
        // layout's size, and the window stays at the host's until the host answers.
        window.setSize (c.width, c.height);
        const auto whole = wholeLayout (c.large);
        const juce::Rectangle<int> wholeBounds (0, 0, whole.x, whole.y);
        for (int waited = 0; waited < 3000 && open.editor->getBounds() != wholeBounds; waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        ASSERT_EQ (open.editor->getBounds(), wholeBounds);
        ASSERT_EQ (window.getPeer()->getBounds().getHeight(), c.height);

        const bool windowCoversEditor = c.width >= whole.x && c.height >= whole.y;
        EXPECT_EQ (wholeRepaintsOfOneTick(), windowCoversEditor ? 1 : 0) << "while the window has the host's size";

        window.setSize (whole.x, whole.y);
        EXPECT_EQ (wholeRepaintsOfOneTick(), windowCoversEditor ? 0 : 1) << "once the window has the editor's size";
        EXPECT_EQ (wholeRepaintsOfOneTick(), 0) << "one repaint per size change";
    }
}

TEST_F (EditorWindowRepaint, AnUnchangedSizeAsksForNoRepaint)
{
    // Whatever the opening size left due goes first.
    wholeRepaintsOfOneTick();

    for (int tick = 0; tick < 3; ++tick)
    {
        EXPECT_EQ (wholeRepaintsOfOneTick(), 0) << tick;
        EXPECT_TRUE (areas.empty()) << tick;
    }

    // Set again at the size it has: no size change.
    window.setSize (1024, 335);
    open.editor->setSize (1024, 335);
    EXPECT_EQ (wholeRepaintsOfOneTick(), 0);
    EXPECT_TRUE (areas.empty());
}
