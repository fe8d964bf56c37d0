#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "WidgetTestSupport.h"
#include "widgets/VMParameterDelegate.h"

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace widgettest
{
/** An image of one colour with a block of another, to see where the block goes. */
juce::Image markedImage (int width, int height, juce::Colour colour, juce::Rectangle<int> block, juce::Colour blockColour);

/** How many pixels of the image are not fully transparent. */
int countVisiblePixels (const juce::Image& image, juce::Rectangle<int> within = {});

/** One call a control made, in the order it made them. Repaints are logged in the
    same list (as "repaint"), so a test sees where a control redraws. */
struct Call
{
    std::string what; // "enter", "exit", "begin", "set", "end", "default", "get", "repaint"
    int index = -1;
    float value = 0.0f;
    const VMParameterComponent* sender = nullptr;
};

/** Records every delegate call in order and answers values and defaults per index. */
struct RecordingDelegate : VMParameterDelegate
{
    void setParameterValue (VMParameterComponent* sender, int index, float v) override;
    void mouseEnteredParameter (VMParameterComponent* sender, int index) override;
    void mouseExitedParameter (VMParameterComponent* sender, int index) override;
    void beginParameterGesture (VMParameterComponent* sender, int index) override;
    void endParameterGesture (VMParameterComponent* sender, int index) override;
    float getParameterDefaultValue (int index) override;
    float getParameterValue (int index) override;

    /** "begin 5", "set 5", "repaint"...: the calls without their values. */
    std::vector<std::string> names() const;
    /** The values of the "set" calls, in order. */
    std::vector<float> setValues() const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::map<int, float> values;
    std::map<int, float> defaults;
    float fallbackDefault = 0.0f; // the default of every index not in defaults
};

/** Logs every repaint of a component into a call list; attach it once the component
    is placed, as placing repaints too. The component owns it afterwards. */
void logRepaints (juce::Component& component, std::vector<Call>& log);

/**
    Delivers mouse and wheel events to a component through a real window, so JUCE
    itself decides what reaches the component and in which order (enter and exit,
    click counting, a double-click after its second release, the drag capture).

    The window needs a display: run under xvfb-run (ctest does); check available()
    and skip otherwise. Positions are in the coordinates of the target component,
    which may sit anywhere inside the top-level one. Declare the driver after the
    components and delegates it drives: its destructor releases the button and moves
    the pointer away, which the target still hears.
*/
class MouseDriver
{
public:
    MouseDriver (juce::Component& topLevel, juce::Component& target);
    explicit MouseDriver (juce::Component& topLevelTarget) : MouseDriver (topLevelTarget, topLevelTarget) {}
    ~MouseDriver();

    static bool available();

    void hover (juce::Point<float> p);
    void leave();
    void press (juce::Point<float> p, bool alt = false);
    void dragTo (juce::Point<float> p, bool alt = false);
    void release (juce::Point<float> p, bool alt = false);
    /** A press and release that JUCE counts as a click of its own. */
    void click (juce::Point<float> p);
    /** Two clicks close enough in time and place to make a double-click. */
    void doubleClick (juce::Point<float> p);
    void wheel (juce::Point<float> p, float deltaY, bool alt = false);

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods, juce::int64 gapMs);
    juce::Point<float> toPeer (juce::Point<float> p) const;

    juce::Component& top;
    juce::Component& target;
    juce::int64 time;
    bool buttonDown = false;
    juce::Point<float> last;
};

// Tests that deliver mouse events through a window skip themselves without a display.
class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! MouseDriver::available())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }
};
/**
    One step of a scripted mouse session, for tables of cases. Enable and disable act
    on the control itself or on its parent, to show that an ancestor counts.
*/
struct Step
{
    enum Kind
    {
        hover, leave, press, drag, release, click, doubleClick, wheel,
        disable, enable, disableParent, enableParent
    };

    Kind kind;
    float x = 0.0f;
    float y = 0.0f;
    bool alt = false;
    float wheelDelta = 0.0f;
};

inline Step hoverAt (float x, float y) { return { Step::hover, x, y }; }
inline Step leaveIt() { return { Step::leave }; }
inline Step pressAt (float x, float y, bool alt = false) { return { Step::press, x, y, alt }; }
inline Step dragAt (float x, float y, bool alt = false) { return { Step::drag, x, y, alt }; }
inline Step releaseAt (float x, float y) { return { Step::release, x, y }; }
inline Step clickAt (float x, float y) { return { Step::click, x, y }; }
inline Step doubleClickAt (float x, float y) { return { Step::doubleClick, x, y }; }
inline Step wheelBy (float delta, bool alt = false) { return { Step::wheel, 2.0f, 2.0f, alt, delta }; }
inline Step disableIt() { return { Step::disable }; }
inline Step enableIt() { return { Step::enable }; }
inline Step disableAncestor() { return { Step::disableParent }; }
inline Step enableAncestor() { return { Step::enableParent }; }

/** Plays the steps on control, which sits inside parent. */
void play (MouseDriver& driver, juce::Component& control, juce::Component& parent, const std::vector<Step>& steps);

/**
    A mouse session on a control with one parameter: the steps, then the calls the
    delegate must have seen (repaints included), the values sent with each "set" and
    the value the control shows at the end.
*/
struct SessionCase
{
    const char* what;
    float startValue;
    std::vector<Step> steps;
    std::vector<std::string> calls;
    std::vector<float> sets;
    float endValue;
    float defaultValue = 0.8f; // what the delegate answers as the parameter's default
};

/** Makes a control bound to the delegate (null for none), with its bounds set
    relative to a 300 x 300 parent. */
using ControlFactory = std::function<std::unique_ptr<VMParameterComponent> (VMParameterDelegate*)>;

/** Plays every case on a fresh control in a fresh window, with the pointer already
    resting on the control, and checks what the delegate saw and where the value
    ended; each call must come from the control itself. */
void expectSessions (const ControlFactory& make, bool withDelegate, const std::vector<SessionCase>& cases);
} // namespace widgettest
