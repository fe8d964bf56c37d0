/*
 * Draws a dimming layer with a box of 250 by 120 pixels at its centre and asks there for a
 * confirmation. show() stores the category and preset index along with the texts, and
 * buttonClicked() hands the same pair back on Delete, so the owner need not remember what was
 * asked. Painting and layout both take the box's corner from boxOrigin(), which keeps the controls
 * on the box at any size.
 */
#include "presetview/PMModalDialogue.h"

#include "PMBinaryData.h"
#include "presetview/PMEmbeddedFont.h"

namespace
{
juce::Image embedded (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The box's top-left corner.
juce::Point<float> boxOrigin (int w, int h)
{
    // Half the box is 125 by 60, so a layer of 600 by 400 puts the corner at (175, 140). A layer
    // smaller than the box gives a negative corner, and the box is cut off at the edges.
    return { (float) (w * 0.5 - 125.0), (float) (h * 0.5 - 60.0) };
}
} // namespace

PMModalDialogue::PMModalDialogue (juce::Component* parentComponent, Delegate* d)
    : titleLabel ({}, {}),
      messageLabel ({}, {}),
      parent (parentComponent),
      delegate (d)
{
    using namespace PMBinaryData;

    const auto deleteNormal = embedded (btn_pm_delete_default_png, btn_pm_delete_default_pngSize);
    deleteButton.setImages (deleteNormal, embedded (btn_pm_delete_mousedown_png, btn_pm_delete_mousedown_pngSize),
                            deleteNormal, this, 48.0f, 24.0f);
    addAndMakeVisible (deleteButton);

    const auto cancelNormal = embedded (btn_pm_cancel_default_png, btn_pm_cancel_default_pngSize);
    cancelButton.setImages (cancelNormal, embedded (btn_pm_cancel_mousedown_png, btn_pm_cancel_mousedown_pngSize),
                            cancelNormal, this, 48.0f, 24.0f);
    addAndMakeVisible (cancelButton);

    font = makeEmbeddedFont (pm_overpass_regular_ttf, pm_overpass_regular_ttfSize);
    // One font object serves both labels. Each label keeps its own copy, so the later change to 16
    // leaves the title at 22.
    font.setHeight (22.0f);
    titleLabel.setFont (font);
    titleLabel.setJustificationType (juce::Justification::centred);
    font.setHeight (16.0f);
    messageLabel.setFont (font);
    messageLabel.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (messageLabel);
}

void PMModalDialogue::show (juce::String title, juce::String message, int newCategory, int newPresetIndex)
{
    // A second call before an answer replaces the pair, so Delete applies to the question shown
    // last.
    category = newCategory;
    presetIndex = newPresetIndex;
    titleLabel.setText (title, juce::dontSendNotification);
    messageLabel.setText (message, juce::dontSendNotification);

    setVisible (true);

    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}

void PMModalDialogue::buttonClicked (PMSimpleButton* button)
{
    // The dialogue is still on its parent during this call and uses its members afterwards, so the
    // delegate must not destroy it here.
    if (button == &deleteButton && delegate != nullptr)
        delegate->dialogueFinished (1, category, presetIndex);

    // Either button closes the dialogue, whatever the deletion's outcome.
    if (parent != nullptr)
        parent->removeChildComponent (this);
}

void PMModalDialogue::paint (juce::Graphics& g)
{
    const auto origin = boxOrigin (getWidth(), getHeight());

    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ({ origin.x, origin.y, 250.0f, 120.0f }, 4.0f);
}

void PMModalDialogue::resized()
{
    const auto origin = boxOrigin (getWidth(), getHeight());
    // With the box's top at 140 this gives 226, which leaves 10 pixels below the 24-pixel buttons.
    const int buttonY = (int) (origin.y + 120.0f - 24.0f - 10.0f);

    // Placed from the right edge inwards with gaps of 10: for a box starting at x = 175, Delete is
    // at 367 and Cancel at 309.
    deleteButton.setBounds ((int) (origin.x + 250.0f - 48.0f - 10.0f), buttonY, 48, 24);
    cancelButton.setBounds ((int) (origin.x + 250.0f - 48.0f - 48.0f - 10.0f - 10.0f), buttonY, 48, 24);
    titleLabel.setBounds ((int) (origin.x + 5.0f), (int) (origin.y + 10.0f), 240, 20);
    messageLabel.setBounds ((int) (origin.x + 5.0f), (int) (origin.y + 10.0f + 35.0f), 240, 15);
}
