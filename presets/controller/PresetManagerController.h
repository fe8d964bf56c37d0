#pragma once

#include "presets/PresetLibrary.h"
#include "presets/controller/PresetFileDialogs.h"
#include "presetview/PresetManagerView.h"

#include <memory>

namespace juce
{
class AudioProcessorEditor;
}

// Connects the preset browser with the preset library and the processor's
// state: everything the browser does that needs the processor or a file dialog
// passes through here. The editor creates and owns it; it owns the view.
// Message thread only.
class PresetManagerController : public PresetManagerView::Delegate
{
public:
    // The processor's state as the editor reaches it.
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() = default;

        // The processor's current state written without the preset identity.
        virtual std::unique_ptr<juce::MemoryBlock> getCurrentState() = 0;

        // Has the processor read a state body without the preset identity; an
        // accepted one ends with the processor's change message.
        virtual void setCurrentState (const void* data, int size) = 0;

        virtual juce::AudioProcessorEditor* getEditor() = 0;
        virtual juce::Component* getComponent() = 0;
    };

    // parent is the component the browser opens into (the editor). The style is
    // copied into the preset bar. Without dialogs the system's file dialogs are
    // used, filtered by the library's extension.
    PresetManagerController (PresetDataProvider& provider, PresetLibrary& library, juce::Component& parent,
                             const PresetBarStyle& style, std::unique_ptr<PresetFileDialogs> dialogs = nullptr);
    ~PresetManagerController() override;

    PresetManagerView& getView() { return view; }

    // Shows the current preset's category in the browser; after every change of
    // the processor's state.
    void refresh();

    bool selectPreset (int category, int presetIndex) override;
    std::unique_ptr<juce::MemoryBlock> getCurrentState() override;
    void importPreset() override;
    void exportPreset() override;
    void deletePreset (int category, int presetIndex) override;
    void presetSaveFailed (const juce::String& name) override;

private:
    PresetDataProvider& provider;
    PresetLibrary& library;
    std::unique_ptr<PresetFileDialogs> dialogs;
    PresetManagerView view;

    JUCE_DECLARE_NON_COPYABLE (PresetManagerController)
};
