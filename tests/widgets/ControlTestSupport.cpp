// The window tests need X's own error handler replaced: a test program is not a
// JUCE application, so JUCE leaves Xlib's default in place, which ends the process
// on the first harmless error a bare Xvfb reports.
#include <gtest/gtest.h> // before Xlib, whose macros break it

// Has to stay above the JUCE include in ControlTestSupport.h: the switch makes juce_gui_basics
// expose its X11 classes, which available() needs, along with the Xlib types that ignoreXError()
// takes.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ControlTestSupport.h"

#include "widgets/VMParameterComponent.h"

namespace widgettest
{
namespace
{
void record (std::vector<Call>& calls, const char* what, int index, float v, const VMParameterComponent* sender)
{
    calls.push_back ({ what, index, v, sender });
}

// Xlib ignores the value a handler returns. Returning at all is what matters, as the default
// handler would exit the process.
int ignoreXError (::Display*, XErrorEvent*)
{
    return 0;
}

// Once attached to a component, this stands in for its cached image, so JUCE reports each repaint
// request here instead of only marking the window dirty. As paint() is empty, the component's own
// drawing does not run while the logger is attached.
struct RepaintLogger : juce::CachedComponentImage
{
    explicit RepaintLogger (std::vector<Call>& l) : log (l) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        log.push_back ({ "repaint" });
        // True lets the repaint carry on to the parent and the window; false would stop it here.
        return true;
    }
    // A partial repaint is logged exactly like a full one, so the log tells how often a repaint
    // was asked for, not where.
    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

    // Held by reference, so the vector must outlive the component that owns this logger.
    std::vector<Call>& log;
};
} // namespace

// Image::clear replaces pixels instead of blending, so a transparent blockColour cuts a hole in
// the image.
juce::Image markedImage (int width, int height, juce::Colour colour, juce::Rectangle<int> block, juce::Colour blockColour)
{
    auto image = solid (width, height, colour);
    image.clear (block, blockColour);
    return image;
}

int countVisiblePixels (const juce::Image& image, juce::Rectangle<int> within)
{
    // An empty rectangle means the whole image. Any other is clipped first, which keeps getPixelAt
    // inside the bounds: (5, 5, 10, 10) on an 8 x 8 image checks 3 x 3 pixels, and one wholly
    // outside counts 0.
    const auto area = within.isEmpty() ? image.getBounds() : within.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ++count;

    return count;
}

// The value is only logged, not stored in the values map, so a later getParameterValue() does not
// see what the control has set.
void RecordingDelegate::setParameterValue (VMParameterComponent* sender, int index, float v) { record (calls, "set", index, v, sender); }
void RecordingDelegate::mouseEnteredParameter (VMParameterComponent* sender, int index) { record (calls, "enter", index, 0, sender); }
void RecordingDelegate::mouseExitedParameter (VMParameterComponent* sender, int index) { record (calls, "exit", index, 0, sender); }
void RecordingDelegate::beginParameterGesture (VMParameterComponent* sender, int index) { record (calls, "begin", index, 0, sender); }
void RecordingDelegate::endParameterGesture (VMParameterComponent* sender, int index) { record (calls, "end", index, 0, sender); }

// The query passes no sender, so the call is logged with a null one. An index without an entry in
// defaults gets fallbackDefault.
float RecordingDelegate::getParameterDefaultValue (int index)
{
    const auto it = defaults.find (index);
    const float v = it == defaults.end() ? fallbackDefault : it->second;
    record (calls, "default", index, v, nullptr);
    return v;
}

float RecordingDelegate::getParameterValue (int index)
{
    const auto it = values.find (index);
    const float v = it == values.end() ? 0.0f : it->second;
    record (calls, "get", index, v, nullptr);
    return v;
}

// A set on index 3 becomes "set 3". Repaints carry no index, so their name stands alone.
std::vector<std::string> RecordingDelegate::names() const
{
    std::vector<std::string> result;

    for (const auto& c : calls)
        result.push_back (c.what == "repaint" ? c.what : c.what + " " + std::to_string (c.index));

    return result;
}

std::vector<float> RecordingDelegate::setValues() const
{
    std::vector<float> result;

    for (const auto& c : calls)
        if (c.what == "set")
            result.push_back (c.value);

    return result;
}

void logRepaints (juce::Component& component, std::vector<Call>& log)
{
    // Attaching the logger repaints once by itself; that one is not the control's.
    const auto before = log.size();
    // The component takes ownership of the logger and deletes it.
    component.setCachedComponentImage (new RepaintLogger (log));
    log.resize (before);
}

bool MouseDriver::available()
{
    // The lambda runs once per process, so the display is probed and the error handler installed
    // on the first call, and later calls return the stored answer.
    static const bool haveDisplay = []
    {
        auto* windowSystem = juce::XWindowSystem::getInstance();

        if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
            return false;

        juce::X11Symbols::getInstance()->xSetErrorHandler (ignoreXError);
        return true;
    }();

    return haveDisplay;
}

MouseDriver::MouseDriver (juce::Component& topLevel, juce::Component& targetComponent)
    : top (topLevel),
      target (targetComponent),
      time (juce::Time::currentTimeMillis())
{
    jassert (available());
    juce::ModifierKeys::currentModifiers = {};
    // Creates the native window peer that events are sent through. Without a peer, send(), leave()
    // and wheel() drop their events silently.
    top.addToDesktop (0);
    top.setVisible (true);
}

// JUCE's mouse state outlives this driver, so a held button is released and the pointer moved away
// before the window goes. Both need the peer, hence removeFromDesktop() comes after them.
MouseDriver::~MouseDriver()
{
    if (buttonDown)
        release (last);

    leave();
    top.removeFromDesktop();
    juce::ModifierKeys::currentModifiers = {};
}

juce::Point<float> MouseDriver::toPeer (juce::Point<float> p) const
{
    // The peer works in top's coordinates, callers in the target's: with the target at (40, 30) in
    // top, (1, 1) becomes (41, 31).
    return top.getLocalPoint (&target, p);
}

// Event times come from a counter advanced by gapMs, not from the clock, so click timing does not
// depend on how fast the test runs.
void MouseDriver::send (juce::Point<float> p, juce::ModifierKeys mods, juce::int64 gapMs)
{
    time += gapMs;
    last = p;

    // Modifier keys reach the component through JUCE's global state, as a key press
    // would set it.
    juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons();

    if (auto* peer = top.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, toPeer (p), mods.withOnlyMouseButtons(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void MouseDriver::hover (juce::Point<float> p)
{
    send (p, {}, 20);
}

void MouseDriver::leave()
{
    // Far outside every window of the test.
    time += 20;
    juce::ModifierKeys::currentModifiers = {};

    if (auto* peer = top.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -10000.0f, -10000.0f }, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void MouseDriver::press (juce::Point<float> p, bool alt)
{
    // A second apart, so no two presses make a double-click by accident.
    const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (alt ? juce::ModifierKeys::altModifier : 0));
    send (p, mods, 1000);
    buttonDown = true;
}

void MouseDriver::dragTo (juce::Point<float> p, bool alt)
{
    const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (alt ? juce::ModifierKeys::altModifier : 0));
    send (p, mods, 20);
}

void MouseDriver::release (juce::Point<float> p, bool alt)
{
    // The absence of a button flag is what makes JUCE see this as a mouse-up.
    send (p, juce::ModifierKeys (alt ? juce::ModifierKeys::altModifier : 0), 20);
    buttonDown = false;
}

void MouseDriver::click (juce::Point<float> p)
{
    press (p);
    release (p);
}

void MouseDriver::doubleClick (juce::Point<float> p)
{
    // The second press bypasses press(), whose 1000 ms gap would split the pair. The two presses
    // lie 20 + 40 = 60 ms apart.
    click (p);
    // Well inside JUCE's double-click time.
    send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 40);
    // press() normally sets this; the direct send above does not.
    buttonDown = true;
    release (p);
}

void play (MouseDriver& driver, juce::Component& control, juce::Component& parent, const std::vector<Step>& steps)
{
    for (const auto& s : steps)
    {
        const juce::Point<float> p (s.x, s.y);

        switch (s.kind)
        {
            case Step::hover:         driver.hover (p); break;
            case Step::leave:         driver.leave(); break;
            case Step::press:         driver.press (p, s.alt); break;
            case Step::drag:          driver.dragTo (p, s.alt); break;
            // The step's alt flag reaches only press, drag and wheel.
            case Step::release:       driver.release (p); break;
            case Step::click:         driver.click (p); break;
            case Step::doubleClick:   driver.doubleClick (p); break;
            case Step::wheel:         driver.wheel (p, s.wheelDelta, s.alt); break;
            case Step::disable:       control.setEnabled (false); break;
            case Step::enable:        control.setEnabled (true); break;
            case Step::disableParent: parent.setEnabled (false); break;
            case Step::enableParent:  parent.setEnabled (true); break;
        }
    }
}

void expectSessions (const ControlFactory& make, bool withDelegate, const std::vector<SessionCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Declared before the control, so the call log outlives the logger that writes to it.
        RecordingDelegate delegate;
        delegate.fallbackDefault = c.defaultValue;
        juce::Component parent;
        parent.setBounds (0, 0, 300, 300);
        auto control = make (withDelegate ? &delegate : nullptr);
        parent.addAndMakeVisible (*control);
        // Set before the logger is attached, so a repaint caused by the start value is not logged.
        control->setValue (c.startValue, false);

        // Declared last and so destroyed first, while the parent and control its destructor uses
        // still exist.
        MouseDriver driver (parent, *control);
        logRepaints (*control, delegate.calls);
        // Each session starts with the pointer already inside the control, so the enter call is
        // not part of the expected list.
        driver.hover ({ 1.0f, 1.0f });
        delegate.clear();

        play (driver, *control, parent, c.steps);

        // Order and number both count, including queries and repaints. Without a delegate the list
        // can hold only repaints.
        EXPECT_EQ (delegate.names(), c.calls);

        const auto sent = delegate.setValues();
        // Guards the indexing below. A mismatch leaves the function, so the remaining cases do not
        // run.
        ASSERT_EQ (sent.size(), c.sets.size());

        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR (sent[i], c.sets[i], 1.0e-6f) << "set number " << i;

        EXPECT_NEAR (control->getValue(), c.endValue, 1.0e-6f);

        // Queries and repaints are logged without a sender, so only the other calls can be checked
        // for it.
        for (const auto& call : delegate.calls)
            if (call.what != "get" && call.what != "default" && call.what != "repaint")
                EXPECT_EQ (call.sender, control.get()) << call.what;

        // The pointer leaves while the control and its delegate still exist.
        driver.leave();
    }
}

void MouseDriver::wheel (juce::Point<float> p, float deltaY, bool alt)
{
    time += 20;
    last = p;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (alt ? juce::ModifierKeys::altModifier : 0);

    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;

    if (auto* peer = top.getPeer())
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (p), time, details);
}
} // namespace widgettest
