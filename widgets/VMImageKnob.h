#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMBackgroundElement.h"
#include "widgets/VMParameterComponent.h"

/**
    The generic rotary control. Dragging vertically or turning the wheel changes the
    value, a double-click returns it to the parameter's default, and the face image
    turns with the value: the pointer stands at -135 degrees from 12 o'clock at 0, up
    at 0.5 and at +135 degrees at 1. Without a face image a plain vector knob is
    drawn. The static scale and caption go into the shared background through the
    element part.
*/
class VMImageKnob : public VMParameterComponent,
                    public VMBackgroundElement
{
public:
    VMImageKnob() = default;
    ~VMImageKnob() override = default;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** These act only on a changed value (a NaN always counts as changed). */
    void setValue (float normalisedValue, bool shouldRepaint) override;
    void setValueAndRepaint (float normalisedValue) override;
    void setValueForParameter (int index, float normalisedValue) override;

    /** The vector knob: a dark disc with a light dot; angle is pi minus the pointer
        angle. */
    virtual void paintWithoutImage (juce::Graphics& g, float angle);

protected:
    /** The pointer's angle for the current value, clockwise from 12 o'clock. */
    float getPointerAngle() const;

    juce::Image knobImage;
    float rotationRange = 2.3561945f; // 3 pi / 4

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMImageKnob)
};
