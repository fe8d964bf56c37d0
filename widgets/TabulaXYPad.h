#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/TabulaPlate.h"
#include "widgets/VMBackgroundElement.h"
#include "widgets/VMParameterComponent.h"
#include "widgets/VMTextStyle.h"

class AssetArchive;

/**
    A square pad that moves two parameters at once: the dot's horizontal position is
    one (0 left, 1 right), its vertical position the other (0 bottom, 1 top).
    Dragging anywhere moves the dot by the pointer's movement; both parameters change
    together, each inside its own gesture. The pad paints the dot and a dashed
    cross-hair; the panel behind it and the two axis captions go into the shared
    background.

    The dot keeps 8 px from every edge: for a W x H pad it sits at
    ((W - dotWidth - 16) x, (1 - y) (H - dotHeight - 16)) + (8, 8).
*/
class TabulaXYPad : public VMParameterComponent,
                    public VMBackgroundElement
{
public:
    TabulaXYPad();
    ~TabulaXYPad() override = default;

    /** Binds x to parameter 1 and y to parameter 2, takes their values from the
        delegate and loads the dots and the panel. */
    void setup (VMParameterDelegate* delegate, AssetArchive& archive, const juce::String& xLabel, const juce::String& yLabel);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Routes a value to the axis bound to that index; other indices change nothing. */
    void setValueForParameter (int index, float normalisedValue) override;
    /** Takes each axis's parameter value when it differs (x first); returns whether
        either changed, false without a delegate. */
    bool refreshFromParameter (bool notifyDelegate) override;

    /** The panel, the x caption along the bottom and the y caption turned to read
        upwards along the left edge. */
    void renderExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    float getXValue() const noexcept { return xValue; }
    float getYValue() const noexcept { return yValue; }

    VMTextStyle axisStyle;

private:
    juce::Point<int> lastMousePosition;
    bool dragging = false;
    int xParameterIndex = -1;
    int yParameterIndex = -1;
    float xValue = 0.0f;
    float yValue = 0.0f;
    float dotWidth = 0.0f;
    float dotHeight = 0.0f;
    juce::Image activeDotImage;
    juce::Image defaultDotImage;
    juce::String xLabel;
    juce::String yLabel;
    TabulaPlate plate;

    // Set while a press has told the delegate that both gestures began, so the
    // release closes them even when the pad was disabled in between.
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaXYPad)
};
