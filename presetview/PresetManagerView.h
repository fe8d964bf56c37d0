#pragma once

#include "presets/PresetLibrary.h"
#include "presetview/BackgroundPlateDelegate.h"
#include "presetview/PMList.h"
#include "presetview/PMModalDialogue.h"
#include "presetview/PMPanel.h"
#include "presetview/PMRevealButton.h"
#include "presetview/PMSaveAs.h"
#include "presetview/PMScrollableList.h"
#include "presetview/PresetBarStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The preset browser: a framed panel with the button panel in its header, the
// categories beside the selected category's presets, and the save-as box and
// the delete confirmation over them. It also owns the preset bar, which the
// editor shows in its content, and the plate that dims the editor while the
// browser is open. It reads and changes the library directly; whatever needs
// the processor or a file dialog goes through its Delegate. Message thread only.
class PresetManagerView : public juce::Component,
                          public PMRevealButton::Delegate,
                          public BackgroundPlateDelegate,
                          public PMList::Delegate,
                          public PMPanel::Delegate,
                          public PMSaveAs::Delegate,
                          public PMModalDialogue::Delegate
{
public:
    // The browser's one outward partner (the controller).
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        // Loads that preset's parameters into the processor; true when its file
        // was read and handed over. The library's current preset is not moved.
        virtual bool selectPreset (int category, int presetIndex) = 0;

        // The processor's state without the preset identity.
        virtual std::unique_ptr<juce::MemoryBlock> getCurrentState() = 0;

        virtual void importPreset() = 0;
        virtual void exportPreset() = 0;

        // Deletes that user preset; on success the view shows its category again.
        virtual void deletePreset (int category, int presetIndex) = 0;

        // Tells the user that the preset `name` could not be saved: nothing was
        // written, and whatever file had the name is as it was.
        virtual void presetSaveFailed (const juce::String& name) = 0;
    };

    // Covers the whole parent while the browser is open, dimming it; a press on
    // it closes the browser.
    class Background : public juce::Component
    {
    public:
        explicit Background (BackgroundPlateDelegate& plateDelegate) : delegate (&plateDelegate) {}

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        BackgroundPlateDelegate* delegate;
    };

    PresetManagerView (PresetLibrary& library, juce::Component& parent, Delegate& delegate, const PresetBarStyle& style);
    ~PresetManagerView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PMRevealButton& getPresetBar() { return presetBar; }
    // Sets the dimming plate to the parent's whole size. The parent calls it
    // whenever it places the bar and the view: its size can change while the
    // view's does not.
    void placeBackground();
    // For the controller, which clears the highlight after an import.
    PMList& getPresetList() { return presetList; }

    // Fills the preset list with that category's presets and shows the current
    // preset in the bar and the panel.
    void showCategory (int category);
    // The preset bar and the panel show entry; the lists are not touched.
    void showCurrentPreset (PresetEntry entry);

    // PMRevealButton::Delegate
    void revealButtonClicked() override;
    void nextPresetClicked() override;
    void previousPresetClicked() override;
    bool hasNextPreset() override;
    bool hasPreviousPreset() override;

    // BackgroundPlateDelegate
    void backgroundPlateClicked() override;

    // PMList::Delegate
    void listItemSelected (int listId, int itemId) override;
    void listItemDeleteClicked (int listId, int itemId) override;

    // PMPanel::Delegate
    void saveAsClicked() override;
    void saveClicked() override;
    void loadClicked() override;
    void exportClicked() override;

    // PMSaveAs::Delegate
    bool presetNameExists (int category, juce::String name) override;
    bool canSaveUnderName (int category, juce::String name) override;
    void saveAsCancelled() override;
    bool saveAsConfirmed (int category, juce::String name, juce::MemoryBlock* state) override;

    // PMModalDialogue::Delegate
    void dialogueFinished (int result, int category, int presetIndex) override;

private:
    void loadSteppedPreset (const PresetEntry& entry);
    bool isOverlayShown (const juce::Component& overlay) const { return overlay.getParentComponent() == this; }

    PMModalDialogue dialogue;
    PMSaveAs saveAsBox;
    Delegate* delegate;
    PMRevealButton presetBar;
    Background background;
    PMScrollableList categoryScroller;
    PMScrollableList presetScroller;
    PMList categoryList;
    PMList presetList;
    PMPanel panel;
    int selectedCategory = -1;
    PresetLibrary* library;
    juce::Component* parent;

    juce::Image captionCategory, captionPreset;
    juce::Image frameTop, frameLeft, frameRight, frameBottom;
    juce::Image frameTopLeft, frameTopRight, frameBottomLeft, frameBottomRight, frameCenter;

    JUCE_DECLARE_NON_COPYABLE (PresetManagerView)
};
