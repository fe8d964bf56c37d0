#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/PresetEntry.h"
#include "presetview/PMSimpleButton.h"
#include "presetview/PresetBarStyle.h"

/**
    The preset bar: the current preset's name between a left and a right arrow. A
    click on the name opens the browser, the arrows step to the previous and the
    next preset. The name is centred on the whole bar; the arrows lie over it.
*/
class PMRevealButton : public juce::Component,
                       public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** The name area was clicked: open the browser. */
        virtual void revealButtonClicked() = 0;
        virtual void nextPresetClicked() = 0;
        virtual void previousPresetClicked() = 0;
        /** Whether the right arrow is usable. */
        virtual bool hasNextPreset() = 0;
        /** Whether the left arrow is usable. */
        virtual bool hasPreviousPreset() = 0;
    };

    PMRevealButton (Delegate* delegate, PresetBarStyle style);
    ~PMRevealButton() override = default;

    /** Shows the preset's name and asks the delegate which arrows are usable. */
    void setCurrentPreset (PresetEntry entry);
    /** The active flags of the left and the right arrow. */
    void setArrowsEnabled (bool previousEnabled, bool nextEnabled);

    void buttonClicked (PMSimpleButton* button) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    PresetBarStyle style;
    bool pressed = false; // a press on the name area is not released yet
    Delegate* delegate;
    PresetEntry shownPreset;
    PMSimpleButton leftArrow;
    PMSimpleButton rightArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMRevealButton)
};
