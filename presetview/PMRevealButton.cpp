/*
 * Draws the bar that names the current preset and reports clicks on the name and on the optional
 * arrows at its ends. setCurrentPreset() keeps a copy of the entry for painting, then asks the
 * delegate whether there is a neighbour on each side. The owner must therefore have moved to the
 * new preset before calling it, or the arrows show the state of the old one.
 */
#include "presetview/PMRevealButton.h"

namespace
{
// Shown until the first setCurrentPreset(); the fields other than the name keep the defaults of
// PresetEntry.
PresetEntry unknownPreset()
{
    PresetEntry entry;
    entry.name = "Unknown";
    return entry;
}
} // namespace

PMRevealButton::PMRevealButton (Delegate* d, PresetBarStyle s)
    : style (s),
      delegate (d),
      shownPreset (unknownPreset())
{
    // Without arrows the two buttons are never added as children, so the calls that activate or
    // place them elsewhere have no visible effect.
    if (style.hasArrows)
    {
        leftArrow.setImages (style.leftArrowNormal, style.leftArrowDown, style.leftArrowDisabled, this,
                             style.arrowWidth, style.arrowHeight);
        rightArrow.setImages (style.rightArrowNormal, style.rightArrowDown, style.rightArrowDisabled, this,
                              style.arrowWidth, style.arrowHeight);
        addAndMakeVisible (leftArrow);
        addAndMakeVisible (rightArrow);
    }

    // Changes the bar's own copy of the style, not the caller's.
    style.font.setHeight (style.fontHeight);
}

void PMRevealButton::setCurrentPreset (PresetEntry entry)
{
    shownPreset = entry;

    if (delegate != nullptr)
        setArrowsEnabled (delegate->hasPreviousPreset(), delegate->hasNextPreset());

    repaint();
}

void PMRevealButton::setArrowsEnabled (bool previousEnabled, bool nextEnabled)
{
    leftArrow.setActive (previousEnabled);
    rightArrow.setActive (nextEnabled);
}

void PMRevealButton::buttonClicked (PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;

    if (button == &leftArrow)
        delegate->previousPresetClicked();
    else if (button == &rightArrow)
        delegate->nextPresetClicked();
}

void PMRevealButton::mouseDown (const juce::MouseEvent&)
{
    // The arrows take their own presses; this is the name area, always live.
    pressed = true;
    repaint();
}

void PMRevealButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    pressed = false;
    repaint();

    // The release arrives here even when the pointer has left the bar, so dragging off before
    // letting go cancels the click.
    const auto p = e.getPosition();

    if (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight() && delegate != nullptr)
        delegate->revealButtonClicked();
}

void PMRevealButton::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) getWidth(), (float) getHeight());

    if (style.backgroundImage.isValid())
        g.drawImage (style.backgroundImage, area, juce::RectanglePlacement::stretchToFit);

    // The colour has to be set before the opacity below, since setting a colour replaces the
    // opacity too and would undo the dimming.
    g.setColour (shownPreset.isValid ? style.textColour : style.invalidTextColour);
    g.setFont (style.font);

    // Only the name dims while pressed, not the background drawn before it.
    if (pressed)
        g.setOpacity (0.7f);

    // Centred on the whole bar; the arrows lie over its ends.
    g.drawText (shownPreset.name, area, juce::Justification::centred, true);
}

void PMRevealButton::resized()
{
    // The arrows are squares of the bar's height, whatever arrow size the style gives: in a bar of
    // 300 by 24 they cover x 0 to 24 and 276 to 300.
    const int h = getHeight();
    leftArrow.setBounds (0, 0, h, h);
    rightArrow.setBounds (getWidth() - h, 0, h, h);
}
