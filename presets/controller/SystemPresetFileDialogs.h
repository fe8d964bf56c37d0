#pragma once

#include "presets/controller/PresetFileDialogs.h"

#include <memory>

// The plug-in's file dialogs: the platform's open and save dialogs (JUCE's), or,
// when the environment variable VONTA_IMPORT_FILE or VONTA_EXPORT_FILE is set,
// the path it holds (an empty value stands for a cancelled dialog). The variables
// let the offline host and the tests script the dialogs: without a display a
// FileChooser would crash, and under a bare X server it would wait for a user.
// A path, scripted or chosen, that is not valid UTF-8 is refused as a file that
// cannot be read (import: nothing happens) or written (export: said so).
class SystemPresetFileDialogs : public PresetFileDialogs
{
public:
    static constexpr const char* importFileVariable = "VONTA_IMPORT_FILE";
    static constexpr const char* exportFileVariable = "VONTA_EXPORT_FILE";

    // The windows themselves: JUCE's by default; tests hand in their own.
    class Platform
    {
    public:
        virtual ~Platform() = default;

        // A file dialog with JUCE's FileChooser title, file pattern and
        // FileBrowserComponent flags; none when the user cancelled.
        virtual std::optional<juce::File> browse (const juce::String& title, const juce::String& filePattern,
                                                  int flags) = 0;

        // Whether the user agrees to replace the existing file.
        virtual bool askToReplace (const juce::String& title, const juce::File& file) = 0;

        // A message the user only reads.
        virtual void tell (const juce::String& title, const juce::String& message) = 0;
    };

    // fileExtension without the dot ("vontapreset"): the dialogs' filter.
    explicit SystemPresetFileDialogs (juce::String fileExtension, std::unique_ptr<Platform> platform = nullptr);

    std::optional<juce::File> chooseFileToImport() override;
    std::optional<juce::File> chooseFileToExport() override;
    void showExportFailed (const juce::File& target) override;
    void showSaveFailed (const juce::String& name) override;

private:
    void tell (const juce::String& title, const juce::String& message);
    void tellExportFailed (const juce::String& shownPath);

    const juce::String extension;
    std::unique_ptr<Platform> platform;
};
