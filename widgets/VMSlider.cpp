/*
 * Moves a value by dragging along one axis and draws a handle at the matching place on a track.
 * Mouse input follows the shared gesture and clamping path of the base class, while the geometry
 * is worked out afresh from the current size and value at each paint. Handle and track use the
 * same half-handle margins, so they stay aligned in both orientations.
 */
#include "widgets/VMSlider.h"

VMSlider::VMSlider()
{
    // Starts in the middle of the range, where the base class starts at 0.
    value = 0.5f;
}

void VMSlider::mouseEnter (const juce::MouseEvent&)
{
    reportMouseEntered();
}

void VMSlider::mouseExit (const juce::MouseEvent&)
{
    reportMouseExited();
}

void VMSlider::mouseDown (const juce::MouseEvent& e)
{
    beginDragGesture (e);
}

void VMSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Only movement along the fader's axis counts: 20 px to the right on a 200 px wide fader add
    // 0.1.
    float d = horizontal ? (float) (e.x - lastMousePosition.x)
                         : (float) (e.y - lastMousePosition.y);

    if (e.mods.isAltDown())
        d *= 0.1f;

    // Each event measures from the one before it, so the Alt factor applies only to the travel
    // made while Alt is held.
    lastMousePosition = { e.x, e.y };

    // Rightwards and upwards raise the value; short faders still need 60 px for the
    // whole range.
    if (horizontal)
        value = value + d / juce::jmax (60.0f, (float) getWidth());
    else
        value = value - d / juce::jmax (60.0f, (float) getHeight());

    // The sum above may lie outside 0..1; this call clamps it before the delegate sees it.
    setMovedValue (value);
}

void VMSlider::mouseUp (const juce::MouseEvent&)
{
    endDragGesture();
}

void VMSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    resetToDefaultValue();
}

void VMSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveValueByWheel (e, wheel);
}

void VMSlider::setValueAndRepaint (float normalisedValue)
{
    // Stores and repaints even when the value is unchanged.
    value = normalisedValue;
    repaint();
}

void VMSlider::setValueForParameter (int, float normalisedValue)
{
    value = normalisedValue;
    repaint();
}

juce::Rectangle<float> VMSlider::getHandleBounds() const
{
    const double w = getWidth();
    const double h = getHeight();

    if (horizontal)
    {
        const float travel = (float) getWidth() - handleWidth;
        return { travel * value, (float) (h / 2 - (double) handleHeight / 2), handleWidth, handleHeight };
    }

    // The handle can travel its own height less than the component, so it stays inside at both
    // ends. The value is inverted because y grows downwards: height 100, handle 20 and value 0.75
    // give a top edge of 0.25 * 80 = 20.
    const float travel = (float) getHeight() - handleHeight;
    return { (float) (w / 2 - (double) handleWidth / 2), (1.0f - value) * travel, handleWidth, handleHeight };
}

juce::Rectangle<float> VMSlider::getTrackBounds() const
{
    const double w = getWidth();
    const double h = getHeight();

    // The track starts and ends half a handle in, which is where the handle's centre stands at 0
    // and 1: a 200 px width with a 20 px handle gives a track from 10 to 190.
    if (horizontal)
        return { (float) ((double) handleWidth / 2), (float) (h / 2 - (double) trackThickness / 2),
                 (float) getWidth() - handleWidth, trackThickness };

    return { (float) (w / 2 - (double) trackThickness / 2), (float) ((double) handleHeight / 2),
             trackThickness, (float) getHeight() - handleHeight };
}

juce::Rectangle<float> VMSlider::getVectorTrackBounds() const
{
    const double w = getWidth();
    const double h = getHeight();

    // Same length as the image track, but always 2 px thick and centred, whatever trackThickness
    // is.
    if (horizontal)
        return { (float) ((double) handleWidth / 2), (float) (h / 2 - 1), (float) getWidth() - handleWidth, 2.0f };

    return { (float) (w / 2 - 1), (float) ((double) handleHeight / 2), 2.0f, (float) getHeight() - handleHeight };
}

void VMSlider::paint (juce::Graphics& g)
{
    // The handle image decides the mode: without it the track image is not drawn either.
    if (! handleImage.isValid())
    {
        paintWithoutImage (g);
        return;
    }

    // Drawn first so that the handle lies on top of it.
    if (useTrackImage && trackImage.isValid())
        g.drawImage (trackImage, getTrackBounds(), juce::RectanglePlacement::stretchToFit);

    g.drawImage (handleImage, getHandleBounds(), juce::RectanglePlacement::stretchToFit);
}

void VMSlider::paintWithoutImage (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff333333));
    g.fillRect (getVectorTrackBounds());
    g.fillRoundedRectangle (getHandleBounds(), 3.0f);
}
