#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/PresetEntry.h"
#include "presetview/PMSimpleButton.h"

/**
    The row of buttons in the browser's header: Save and Save-as at the left end,
    Load and Export at the right. Save is active only while the current preset is a
    valid user preset whose name can be saved, so that it never does nothing.
*/
class PMPanel : public juce::Component,
                public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void saveAsClicked() = 0;
        virtual void saveClicked() = 0;
        virtual void loadClicked() = 0;
        virtual void exportClicked() = 0;
    };

    explicit PMPanel (Delegate* delegate);
    ~PMPanel() override = default;

    /** Save becomes active only for a valid user preset whose name Save can write
        (nameCanBeSaved, the library's answer for entry's name). */
    void setCurrentPreset (PresetEntry entry, bool nameCanBeSaved);

    void buttonClicked (PMSimpleButton* button) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    PMSimpleButton saveAsButton;
    PMSimpleButton saveButton;
    PMSimpleButton loadButton;
    PMSimpleButton exportButton;
    Delegate* delegate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMPanel)
};
