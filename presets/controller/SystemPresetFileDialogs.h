#pragma once

#include "presets/controller/PresetFileDialogs.h"

// The plug-in's file dialogs: JUCE's native open and save dialogs, or, when the
// environment variable VONTA_IMPORT_FILE or VONTA_EXPORT_FILE is set, the path it
// holds (an empty value stands for a cancelled dialog). The variables let the
// offline host and the tests script the dialogs: without a display a FileChooser
// would crash, and under a bare X server it would wait for a user.
class SystemPresetFileDialogs : public PresetFileDialogs
{
public:
    static constexpr const char* importFileVariable = "VONTA_IMPORT_FILE";
    static constexpr const char* exportFileVariable = "VONTA_EXPORT_FILE";

    // fileExtension without the dot ("vontapreset"): the dialogs' filter.
    explicit SystemPresetFileDialogs (juce::String fileExtension);

    std::optional<juce::File> chooseFileToImport() override;
    std::optional<juce::File> chooseFileToExport() override;
    void showExportFailed (const juce::File& target) override;

private:
    std::optional<juce::File> withExtension (std::optional<juce::File> file) const;

    const juce::String extension;
};
