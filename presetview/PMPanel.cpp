#include "presetview/PMPanel.h"

#include "PMBinaryData.h"

namespace
{
// The image cache hands out the same decoded image for the same data while it is still held, so
// building another panel need not decode it again.
juce::Image embedded (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

PMPanel::PMPanel (Delegate* d)
    : delegate (d)
{
    using namespace PMBinaryData;

    const auto saveAsNormal = embedded (btn_pm_save_as_default_png, btn_pm_save_as_default_pngSize);
    saveAsButton.setImages (saveAsNormal, embedded (btn_pm_save_as_mousedown_png, btn_pm_save_as_mousedown_pngSize),
                            saveAsNormal, this, 72.0f, 24.0f);

    // Save is the one button here that gets switched off, so it alone has a separate disabled
    // image; the others reuse their normal one.
    saveButton.setImages (embedded (btn_pm_save_default_png, btn_pm_save_default_pngSize),
                          embedded (btn_pm_save_mousedown_png, btn_pm_save_mousedown_pngSize),
                          embedded (btn_pm_save_disabled_png, btn_pm_save_disabled_pngSize), this, 53.0f, 24.0f);

    const auto loadNormal = embedded (btn_pm_load_default_png, btn_pm_load_default_pngSize);
    loadButton.setImages (loadNormal, embedded (btn_pm_load_mousedown_png, btn_pm_load_mousedown_pngSize),
                          loadNormal, this, 60.0f, 24.0f);

    const auto exportNormal = embedded (btn_pm_export_default_png, btn_pm_export_default_pngSize);
    exportButton.setImages (exportNormal, embedded (btn_pm_export_mousedown_png, btn_pm_export_mousedown_pngSize),
                            exportNormal, this, 68.0f, 24.0f);

    addAndMakeVisible (saveAsButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (loadButton);
    addAndMakeVisible (exportButton);
}

void PMPanel::setCurrentPreset (PresetEntry entry, bool nameCanBeSaved)
{
    // Saving in place only makes sense for a preset the user owns and that exists,
    // and only where the save would write: a file on disk may carry a name that a
    // save cannot (made by hand, or another system's).
    saveButton.setActive (entry.isUserPreset && entry.isValid && nameCanBeSaved);
}

void PMPanel::buttonClicked (PMSimpleButton* button)
{
    // Without a delegate the buttons still draw and react, but their clicks end here.
    if (delegate == nullptr)
        return;

    if (button == &saveAsButton)
        delegate->saveAsClicked();
    else if (button == &saveButton)
        delegate->saveClicked();
    else if (button == &loadButton)
        delegate->loadClicked();
    else if (button == &exportButton)
        delegate->exportClicked();
}

void PMPanel::paint (juce::Graphics&)
{
    // The header bar behind the buttons is the view's.
}

// The left pair has fixed positions and the right pair follows the width. At 400 wide, Save covers
// 0 to 53, Save-as 61 to 133, Load 264 to 324 and Export 332 to 400. Below a width of 269 the two
// pairs overlap.
void PMPanel::resized()
{
    const int h = getHeight();
    const auto w = (float) getWidth();

    saveButton.setBounds (0, 0, 53, h);
    saveAsButton.setBounds ((int) (53.0f + 8.0f), 0, 72, h);
    exportButton.setBounds ((int) (w - 68.0f), 0, 68, h);
    loadButton.setBounds ((int) (w - 68.0f - 60.0f - 8.0f), 0, 60, h);
}
