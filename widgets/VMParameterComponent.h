#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMParameterDelegate.h"

/**
    A component bound to one parameter through a VMParameterDelegate. The widget
    reports to the delegate; the owner pulls parameter values into the widgets with
    refreshComponentTree.
*/
class VMParameterComponent : public juce::Component
{
public:
    VMParameterComponent() = default;
    ~VMParameterComponent() override = default;

    virtual void setDelegate (VMParameterDelegate* newDelegate);

    /** Stores the value; repaints the whole component when asked. */
    virtual void setValue (float normalisedValue, bool shouldRepaint);
    virtual void setValueAndRepaint (float normalisedValue);
    virtual float getExtraValueA() const;
    virtual float getExtraValueB() const;
    virtual float getValue() const;
    /** -1 unbinds. */
    virtual void setParameterIndex (int index);
    virtual int getParameterIndex() const;
    virtual float getDisplayValue() const;
    /** Shows a parameter's value; a widget with one parameter ignores the index. */
    virtual void setValueForParameter (int index, float normalisedValue);
    virtual void noOpHookA();

    /** Takes the parameter's value when it differs from the shown one (a NaN always
        differs) and, when notifyDelegate is set, sends it back to the delegate.
        Returns whether the value changed; false without a delegate. */
    virtual bool refreshFromParameter (bool notifyDelegate);
    virtual void noOpHookB();

    /** Refreshes every parameter-bound widget below root, hidden ones included,
        without notifying their delegates. A bound widget's own children are not
        searched. */
    static void refreshComponentTree (juce::Component* root);

protected:
    // The mouse handling that the single-parameter controls (knobs, faders) share.
    // Hover reports to the delegate and repaints.
    void reportMouseEntered();
    void reportMouseExited();
    // A press on an enabled control opens a host gesture; its release closes
    // exactly that gesture, even when the control was disabled in between.
    void beginDragGesture (const juce::MouseEvent& e);
    void endDragGesture();
    // A dragged or wheeled value, clamped to 0..1, to the delegate and the screen.
    void setMovedValue (float newValue);
    // The wheel moves the value by a fifth of its range per step, Alt by a fiftieth.
    void moveValueByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    // Double-click: the parameter's default, as one gesture.
    void resetToDefaultValue();

    VMParameterDelegate* delegate = nullptr; // not owned
    float value = 0.0f;
    int parameterIndex = -1;
    juce::Point<int> lastMousePosition;

private:
    bool gestureOpen = false; // a press told the delegate a gesture began

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMParameterComponent)
};
