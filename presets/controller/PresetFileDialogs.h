#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The import and export file dialogs, behind an interface so that tests and the
// offline host can answer them without a window. Message thread only.
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    // The file to import from, or none when the user cancelled.
    virtual std::optional<juce::File> chooseFileToImport() = 0;

    // The file to export to, or none when the user cancelled. An existing file has
    // already been confirmed for replacement.
    virtual std::optional<juce::File> chooseFileToExport() = 0;

    // Tells the user that the export to target failed and nothing was written.
    virtual void showExportFailed (const juce::File& target) = 0;

    // Tells the user that the preset `name` could not be saved and nothing was
    // written.
    virtual void showSaveFailed (const juce::String& name) = 0;
};
