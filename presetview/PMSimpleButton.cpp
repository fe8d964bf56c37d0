#include "presetview/PMSimpleButton.h"

void PMSimpleButton::setImages (juce::Image normal, juce::Image down, juce::Image disabled,
                                Delegate* newDelegate, float width, float height)
{
    normalImage = normal;
    downImage = down;
    disabledImage = disabled;
    delegate = newDelegate;
    imageWidth = width;
    imageHeight = height;
}

void PMSimpleButton::setActive (bool shouldBeActive)
{
    if (active != shouldBeActive)
    {
        active = shouldBeActive;
        repaint();
    }
}

void PMSimpleButton::mouseDown (const juce::MouseEvent&)
{
    if (! active)
        return;

    pressed = true;
    repaint();
}

void PMSimpleButton::mouseUp (const juce::MouseEvent& e)
{
    if (! active || ! pressed)
        return;

    pressed = false;

    repaint();

    // The whole button counts, not only the image; no drag handling, so a press
    // that wandered off and came back still clicks. The report comes last: the
    // owner may rebuild what holds this button.
    const auto p = e.getPosition();

    if (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight() && delegate != nullptr)
        delegate->buttonClicked (this);
}

void PMSimpleButton::paint (juce::Graphics& g)
{
    if (normalImage.isNull())
    {
        g.fillAll (juce::Colour (0xff000000));
        g.setColour (juce::Colour (active ? 0xffffffff : 0xff808080));
        g.setFont (14.0f);
        g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()),
                    juce::Justification::centred, true);
        return;
    }

    juce::Rectangle<float> target (0.0f, 0.0f, (float) getWidth(), (float) getHeight());

    // Centred at its drawn size, so the image may reach past a smaller button.
    if (imageWidth > 0.0f && imageHeight > 0.0f)
        target = { (float) (getWidth() * 0.5 - imageWidth * 0.5), (float) (getHeight() * 0.5 - imageHeight * 0.5),
                   imageWidth, imageHeight };

    const auto& image = ! active ? disabledImage : (pressed ? downImage : normalImage);

    if (image.isNull())
        return;

    g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
}

void PMSimpleButton::resized()
{
}
