#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/PresetEntry.h"
#include "presetview/PMSimpleButton.h"

#include <memory>

/** The one-line name field of the save-as box. */
class PMTextInput : public juce::TextEditor
{
public:
    PMTextInput() : juce::TextEditor ({}, 0) {}
};

/**
    The box in which the user names a new user preset: over a dimmed layer, a name
    field with Cancel and either Save (a new name) or Overwrite (an existing one).
    A name of fewer than two characters, or one that cannot be a user preset's file
    name, leaves Save shown but inactive. Whether a name is taken is asked again
    when Save is pressed, so a file that appeared meanwhile is never replaced
    unasked. The box holds the state taken when it was set up and hands it over
    with the category and the name; Return acts as Save, Escape as Cancel.
*/
class PMSaveAs : public juce::Component,
                 public PMSimpleButton::Delegate,
                 public juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Whether saving under this name would replace a preset of the category.
            Preset files are replaced ignoring letter case (Windows file names), so
            the answer must ignore case too, or the box offers Save for a name that
            would overwrite without asking. */
        virtual bool presetNameExists (int category, juce::String name) = 0;
        /** Whether a save under this name in the category can write its file. */
        virtual bool canSaveUnderName (int category, juce::String name) = 0;
        /** The box was cancelled; the owner removes it. */
        virtual void saveAsCancelled() = 0;
        /** Save the state under the name in the category. True when it was saved;
            the owner has then removed the box. False when nothing was saved: the
            box stays, with the name and the state, for another try or Cancel. The
            block stays owned by the box. */
        virtual bool saveAsConfirmed (int category, juce::String name, juce::MemoryBlock* state) = 0;
    };

    explicit PMSaveAs (Delegate* delegate);
    ~PMSaveAs() override;

    /** Prepares the box before it is shown: the field starts with the current
        preset's name, and the box takes the state block. */
    void setup (int category, PresetEntry current, std::unique_ptr<juce::MemoryBlock> state);
    /** Deletes the state block, if any: the owner closes the box without an answer. */
    void releasePendingState();
    /** Chooses the visible and active buttons from the typed name. */
    void updateButtons();

    void buttonClicked (PMSimpleButton* button) override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Image captionImage;
    PMTextInput textInput;
    Delegate* delegate;
    std::unique_ptr<juce::MemoryBlock> pendingState;
    PMSimpleButton cancelButton;
    PMSimpleButton saveButton;
    PMSimpleButton overwriteButton;
    int category = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSaveAs)
};
