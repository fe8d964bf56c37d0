/*
 * Turns mouse movement into a value and draws the knob face at the matching angle. A drag is
 * measured from the point stored at the press, then from event to event, and its result goes
 * through setMovedValue, which clamps, tells the delegate and repaints. Values set from outside
 * use the setters, which neither clamp nor notify.
 */
#include "widgets/VMImageKnob.h"

#include "widgets/DrawImageRotated.h"

#include <cmath>

void VMImageKnob::mouseEnter (const juce::MouseEvent&)
{
    reportMouseEntered();
}

void VMImageKnob::mouseExit (const juce::MouseEvent&)
{
    reportMouseExited();
}

void VMImageKnob::mouseDown (const juce::MouseEvent& e)
{
    beginDragGesture (e);
}

void VMImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // With this factor a knob up to 60 px high needs about 133 px for the whole range: 20 px
    // upwards give d = -9 and raise the value by 0.15.
    float d = (float) (e.y - lastMousePosition.y) * 0.45f;

    if (e.mods.isAltDown())
        d *= 0.1f;

    // Upwards raises the value; small knobs still need 60 px for the whole range.
    value = value - d / juce::jmax (60.0f, (float) getHeight());
    // Moving the reference point each time makes the next step count only new travel, so pressing
    // Alt in mid-drag causes no jump.
    lastMousePosition = { e.x, e.y };

    setMovedValue (value);
}

void VMImageKnob::mouseUp (const juce::MouseEvent&)
{
    endDragGesture();
}

void VMImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    resetToDefaultValue();
}

void VMImageKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveValueByWheel (e, wheel);
}

float VMImageKnob::getPointerAngle() const
{
    // In radians, symmetric about 0: a value of 0.75 gives half of rotationRange, 67.5 degrees to
    // the right.
    return (rotationRange + rotationRange) * value - rotationRange;
}

void VMImageKnob::paint (juce::Graphics& g)
{
    const float a = getPointerAngle();

    if (! knobImage.isValid())
    {
        paintWithoutImage (g, (float) (juce::MathConstants<double>::pi - (double) a));
        return;
    }

    drawImageRotated (g, knobImage, { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() }, 1.0f, a);
}

void VMImageKnob::resized()
{
}

void VMImageKnob::setValue (float normalisedValue, bool shouldRepaint)
{
    // A value stored earlier without a repaint counts as unchanged here, so repeating it with
    // shouldRepaint set draws nothing.
    if (normalisedValue == value)
        return;

    value = normalisedValue;

    if (shouldRepaint)
        repaint();
}

void VMImageKnob::setValueAndRepaint (float normalisedValue)
{
    if (normalisedValue == value)
        return;

    value = normalisedValue;
    repaint();
}

void VMImageKnob::setValueForParameter (int, float normalisedValue)
{
    if (normalisedValue == value)
        return;

    value = normalisedValue;
    repaint();
}

void VMImageKnob::paintWithoutImage (juce::Graphics& g, float angle)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (0.0f, 0.0f, w, h);

    // The dot runs on a circle 5 px inside the edge.
    const float rx = w * 0.5f - 5.0f;
    const float ry = h * 0.5f - 5.0f;

    g.setColour (juce::Colour (0xfff0f0f0));
    // With y growing downwards, an angle of pi is the top: on a 60 x 60 knob at value 0.5 the
    // dot's box starts at (27.5, 2.5), which centres it at x = 30.
    g.fillEllipse (rx * std::sin (angle) + rx + 2.5f, ry * std::cos (angle) + ry + 2.5f, 5.0f, 5.0f);
}
