#include "widgets/TabulaXYPad.h"

#include "widgets/AssetArchive.h"

TabulaXYPad::TabulaXYPad() = default;

void TabulaXYPad::setup (VMParameterDelegate* newDelegate, AssetArchive& archive, const juce::String& newXLabel,
                         const juce::String& newYLabel)
{
    axisStyle = makeRegularTextStyle (archive, { 0.0f, 0.0f });
    dragging = false;
    delegate = newDelegate;

    // Without a delegate there is nothing to read; the dot starts at the bottom left.
    xValue = delegate != nullptr ? delegate->getParameterValue (1) : 0.0f;
    yValue = delegate != nullptr ? delegate->getParameterValue (2) : 0.0f;

    xParameterIndex = 1;
    yParameterIndex = 2;
    xLabel = newXLabel;
    yLabel = newYLabel;

    activeDotImage = loadAssetImage (archive, "xy_active.png");
    defaultDotImage = loadAssetImage (archive, "xy_default.png");

    // The dot takes the active image's size; the resting image is stretched to it.
    dotWidth = activeDotImage.isValid() ? (float) activeDotImage.getWidth() * 0.5f : 0.0f;
    dotHeight = activeDotImage.isValid() ? (float) activeDotImage.getHeight() * 0.5f : 0.0f;

    plate.loadPanelImage (archive);
}

void TabulaXYPad::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
    {
        delegate->mouseEnteredParameter (this, xParameterIndex);
        delegate->mouseEnteredParameter (this, yParameterIndex);
    }

    repaint();
}

void TabulaXYPad::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
    {
        delegate->mouseExitedParameter (this, xParameterIndex);
        delegate->mouseExitedParameter (this, yParameterIndex);
    }

    repaint();
}

void TabulaXYPad::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    dragging = true;
    lastMousePosition = e.getMouseDownPosition();

    if (delegate != nullptr)
    {
        delegate->beginParameterGesture (this, xParameterIndex);
        delegate->beginParameterGesture (this, yParameterIndex);
        gestureOpen = true;
    }

    // The dot lights up at the press, not at the first movement.
    repaint();
}

void TabulaXYPad::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    float dx = (float) (e.x - lastMousePosition.x);
    float dy = (float) (e.y - lastMousePosition.y);

    if (e.mods.isAltDown())
    {
        dx *= 0.1f;
        dy *= 0.1f;
    }

    lastMousePosition = { e.x, e.y };

    // A full width or height of movement spans an axis. A pad without width or
    // height gives that axis no movement rather than a division by zero.
    if (getHeight() > 0)
        yValue = yValue - dy / (float) getHeight();

    if (getWidth() > 0)
        xValue = xValue + dx / (float) getWidth();

    xValue = juce::jlimit (0.0f, 1.0f, xValue);
    yValue = juce::jlimit (0.0f, 1.0f, yValue);

    if (delegate != nullptr)
    {
        delegate->setParameterValue (this, xParameterIndex, xValue);
        delegate->setParameterValue (this, yParameterIndex, yValue);
    }

    repaint();
}

void TabulaXYPad::mouseUp (const juce::MouseEvent&)
{
    // A release ends exactly the press it belongs to, and puts the resting dot
    // back at once: a lit dot left on screen would look like a drag still going on.
    if (! dragging)
        return;

    dragging = false;
    repaint();

    if (! gestureOpen)
        return;

    gestureOpen = false;

    if (delegate != nullptr)
    {
        delegate->endParameterGesture (this, xParameterIndex);
        delegate->endParameterGesture (this, yParameterIndex);
    }
}

void TabulaXYPad::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float dotX = (w - dotWidth - 16.0f) * xValue + 8.0f;
    const float dotY = (1.0f - yValue) * (h - dotHeight - 16.0f) + 8.0f;
    const float cx = dotX + dotWidth / 2.0f;
    const float cy = dotY + dotWidth / 2.0f; // half the width for both, as the dots are round

    g.setColour (juce::Colour (0x78868a8d));
    const float dashes[] = { 3.0f, 3.0f };
    g.drawDashedLine ({ cx, dotHeight / 2.0f, cx, h - dotHeight / 2.0f }, dashes, 2, 1.0f);
    g.drawDashedLine ({ dotWidth / 2.0f, cy, w - dotWidth / 2.0f, cy }, dashes, 2, 1.0f);

    // The cross-hair's colour is translucent; the dot is not.
    g.setOpacity (1.0f);

    const auto& dot = dragging ? activeDotImage : defaultDotImage;

    if (dot.isValid())
        g.drawImage (dot, { dotX, dotY, dotWidth, dotHeight }, juce::RectanglePlacement::stretchToFit);
}

void TabulaXYPad::resized()
{
    // The plate is no child: it only has to know the pad's place for the background.
    plate.setBounds (getBounds());
}

void TabulaXYPad::setValueForParameter (int index, float normalisedValue)
{
    if (index == xParameterIndex)
    {
        xValue = normalisedValue;
        repaint();
    }

    if (index == yParameterIndex)
    {
        yValue = normalisedValue;
        repaint();
    }
}

bool TabulaXYPad::refreshFromParameter (bool notifyDelegate)
{
    if (delegate == nullptr)
        return false;

    bool changed = false;

    const float x = delegate->getParameterValue (xParameterIndex);

    if (x != xValue)
    {
        setValueForParameter (xParameterIndex, x);

        if (notifyDelegate)
            delegate->setParameterValue (this, xParameterIndex, x);

        changed = true;
    }

    const float y = delegate->getParameterValue (yParameterIndex);

    if (y != yValue)
    {
        setValueForParameter (yParameterIndex, y);

        if (notifyDelegate)
            delegate->setParameterValue (this, yParameterIndex, y);

        changed = true;
    }

    return changed;
}

void TabulaXYPad::renderExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    plate.renderImage (g, area, origin);

    g.setFont (axisStyle.font);
    g.setColour (juce::Colour (axisStyle.colour));
    g.drawText (xLabel, area.reduced (0.0f, 16.0f), juce::Justification::centredBottom, true);

    // The y caption as outlines, turned a quarter to read upwards near the left edge.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (axisStyle.font, yLabel, 0.0f, 0.0f);

    juce::Path caption;

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        glyphs.getGlyph (i).createPath (caption);

    const auto bounds = caption.getBounds();
    const auto turn = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, bounds.getCentreX(), bounds.getCentreY())
                          .translated (area.getX() + 27.0f - bounds.getWidth() / 2.0f, area.getY() + area.getHeight() / 2.0f);
    caption.applyTransform (turn);
    g.fillPath (caption);
}
