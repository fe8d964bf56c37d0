#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presetview/PMSimpleButton.h"

/**
    The confirmation asked before a user preset is deleted: a dimmed layer with a
    box holding a title, a message and the buttons Cancel and Delete. It covers the
    browser so nothing below can be clicked, but runs no modal loop. Either button
    removes it from its parent; only Delete reports.
*/
class PMModalDialogue : public juce::Component,
                        public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Sent only with result 1: the deletion was confirmed. */
        virtual void dialogueFinished (int result, int category, int presetIndex) = 0;
    };

    PMModalDialogue (juce::Component* parent, Delegate* delegate);
    ~PMModalDialogue() override = default;

    /** Sets the texts and adds the dialogue on top of the parent's children. */
    void show (juce::String title, juce::String message, int category, int presetIndex);

    void buttonClicked (PMSimpleButton* button) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    int category = 0;
    int presetIndex = 0;
    juce::Label titleLabel;
    juce::Label messageLabel;
    PMSimpleButton deleteButton;
    PMSimpleButton cancelButton;
    juce::Font font;
    juce::Component* parent;
    Delegate* delegate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMModalDialogue)
};
