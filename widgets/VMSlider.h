#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMBackgroundElement.h"
#include "widgets/VMParameterComponent.h"

/**
    The generic linear control, horizontal (left to right) or vertical (bottom to
    top). Dragging along its axis or turning the wheel changes the value, a
    double-click returns it to the parameter's default. It draws a handle image over
    an optional track image, or plain shapes without a handle image. The caption goes
    into the shared background through the element part.

    For a W x H fader with a handle of hw x hh and a track t thick, the handle travels
    W - hw (or H - hh) between the track's two ends.
*/
class VMSlider : public VMParameterComponent,
                 public VMBackgroundElement
{
public:
    VMSlider();
    ~VMSlider() override = default;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Both store the value and repaint every time, changed or not. */
    void setValueAndRepaint (float normalisedValue) override;
    void setValueForParameter (int index, float normalisedValue) override;

    /** A dark line along the travel and a rounded dark handle. */
    virtual void paintWithoutImage (juce::Graphics& g);

    juce::Image handleImage;
    bool horizontal = false;
    float handleHeight = 0.0f;
    float handleWidth = 0.0f;
    bool useTrackImage = false;
    juce::Image trackImage;
    float trackThickness = 0.0f;

protected:
    juce::Rectangle<float> getHandleBounds() const;
    juce::Rectangle<float> getTrackBounds() const;
    juce::Rectangle<float> getVectorTrackBounds() const;


private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMSlider)
};
