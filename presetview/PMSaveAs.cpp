#include "presetview/PMSaveAs.h"

#include "PMBinaryData.h"
#include "presetview/PMEmbeddedFont.h"

namespace
{
juce::Image embedded (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The text plate's top-left corner; the buttons and the field are placed from it.
juce::Point<float> plateOrigin (int w, int h)
{
    return { (float) (w * 0.5 - 100.0), (float) (h * 0.5 - 9.6) };
}
} // namespace

PMSaveAs::PMSaveAs (Delegate* d)
    : captionImage (embedded (PMBinaryData::pm_caption_preset_name_png, PMBinaryData::pm_caption_preset_name_pngSize)),
      delegate (d)
{
    using namespace PMBinaryData;

    // Cancel never becomes inactive; its inactive image is never shown.
    cancelButton.setImages (embedded (btn_pm_cancel_default_png, btn_pm_cancel_default_pngSize),
                            embedded (btn_pm_cancel_mousedown_png, btn_pm_cancel_mousedown_pngSize),
                            embedded (btn_pm_save_as_default_png, btn_pm_save_as_default_pngSize), this, 48.0f, 24.0f);
    saveButton.setImages (embedded (btn_pm_confirm_save_default_png, btn_pm_confirm_save_default_pngSize),
                          embedded (btn_pm_confirm_save_mousedown_png, btn_pm_confirm_save_mousedown_pngSize),
                          embedded (btn_pm_confirm_save_disabled_png, btn_pm_confirm_save_disabled_pngSize), this,
                          56.0f, 24.0f);
    const auto overwriteNormal = embedded (btn_pm_overwrite_default_png, btn_pm_overwrite_default_pngSize);
    overwriteButton.setImages (overwriteNormal, embedded (btn_pm_overwrite_mousedown_png, btn_pm_overwrite_mousedown_pngSize),
                               overwriteNormal, this, 56.0f, 24.0f);

    addAndMakeVisible (cancelButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (overwriteButton);
    addAndMakeVisible (textInput);

    // A transparent field without outline: the plate painted behind it is its
    // background, and a selection shows inverted.
    textInput.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    textInput.setColour (juce::TextEditor::textColourId, juce::Colour (0xff3d3d3d));
    textInput.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    textInput.setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    textInput.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    textInput.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3d3d3d));
    textInput.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffeeeeee));
    textInput.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff3d3d3d));

    auto font = makeEmbeddedFont (pm_overpass_regular_ttf, pm_overpass_regular_ttfSize);
    font.setHeight (18.0f);
    textInput.setFont (font);

    textInput.addListener (this);
}

PMSaveAs::~PMSaveAs()
{
    textInput.removeListener (this);
}

void PMSaveAs::setup (int newCategory, PresetEntry current, std::unique_ptr<juce::MemoryBlock> state)
{
    pendingState = std::move (state);
    category = newCategory;
    textInput.setText (current.name, true);
    updateButtons();
}

void PMSaveAs::releasePendingState()
{
    pendingState.reset();
}

void PMSaveAs::updateButtons()
{
    const auto text = textInput.getText();

    // A name whose file cannot be written (not a file name, or too long for the
    // folder) can be neither saved nor overwritten.
    if (text.length() < 2 || delegate == nullptr || ! delegate->canSaveUnderName (category, text))
    {
        saveButton.setVisible (true);
        overwriteButton.setVisible (false);
        saveButton.setActive (false);
    }
    else if (delegate->presetNameExists (category, text))
    {
        overwriteButton.setVisible (true);
        saveButton.setVisible (false);
        saveButton.setActive (false);
    }
    else
    {
        overwriteButton.setVisible (false);
        saveButton.setVisible (true);
        saveButton.setActive (true);
    }
}

void PMSaveAs::buttonClicked (PMSimpleButton* button)
{
    if (button == &saveButton || button == &overwriteButton)
    {
        // Without a state there is nothing to save; the box waits for Cancel.
        if (pendingState == nullptr || delegate == nullptr)
            return;

        // The folder may have changed since the name was typed (another instance
        // saved or deleted, or the folder went read-only): ask again. Save goes on
        // only while nothing would be replaced, Overwrite only while the name can
        // still be written; otherwise the box now shows what the name would do.
        const bool replaceAgreed = button == &overwriteButton;
        updateButtons();
        const bool goesOn = (saveButton.isVisible() && saveButton.active)
                         || (replaceAgreed && overwriteButton.isVisible());

        if (! goesOn)
            return;

        if (delegate->saveAsConfirmed (category, textInput.getText(), pendingState.get()))
            pendingState.reset();
    }
    else if (button == &cancelButton)
    {
        pendingState.reset();

        if (delegate != nullptr)
            delegate->saveAsCancelled();
    }
}

void PMSaveAs::textEditorTextChanged (juce::TextEditor&)
{
    updateButtons();
}

// The framework delivers Return and Escape through the message queue, so they can
// arrive after the box has closed (a second Return, or Escape after Return); the
// box then answers nothing: no second save, no save without a state.
void PMSaveAs::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (! isShowing())
        return;

    if (saveButton.isVisible() && saveButton.isEnabled() && saveButton.active)
        buttonClicked (&saveButton);
}

void PMSaveAs::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (! isShowing())
        return;

    buttonClicked (&cancelButton);
}

void PMSaveAs::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto origin = plateOrigin (w, h);

    // The browser behind is dimmed.
    g.fillAll (juce::Colour (0xaa000000));

    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ({ (float) (w * 0.5 - 100.0 - 7.0), (float) (h * 0.5 - 28.0), 214.0f, 78.0f }, 4.0f);

    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRoundedRectangle ({ origin.x, origin.y, 200.0f, 24.0f }, 4.0f);

    if (captionImage.isValid())
        g.drawImage (captionImage, { origin.x, origin.y - 11.0f, 53.0f, 7.0f }, juce::RectanglePlacement::stretchToFit);
}

void PMSaveAs::resized()
{
    const auto origin = plateOrigin (getWidth(), getHeight());
    const float right = origin.x + 200.0f;
    const int buttonY = (int) (origin.y + 24.0f + 5.0f);

    saveButton.setBounds ((int) (right - 56.0f), buttonY, 56, 24);
    overwriteButton.setBounds ((int) (right - 56.0f), buttonY, 56, 24);
    cancelButton.setBounds ((int) (right - 48.0f - 56.0f - 8.0f), buttonY, 48, 24);
    // The field is rounded where the buttons are truncated.
    textInput.setBounds (juce::roundToInt (origin.x), juce::roundToInt (origin.y), 200, 24);
}
