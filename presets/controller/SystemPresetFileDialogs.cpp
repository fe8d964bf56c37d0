/*
 * Answers the import and export questions from an environment variable or, when that is unset,
 * from a blocking native file dialog. Each choose method reads its own variable first, so one can
 * be scripted while the other still opens a window. An export answer from either source goes
 * through withExtension(), while an import answer is returned as it is. A failed export goes to
 * the error stream when either variable is set, otherwise to a message box that does not hold up
 * the caller.
 */
#include "presets/controller/SystemPresetFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{
// Unset: ask the user. Set: the scripted answer, empty meaning cancelled; a
// relative path is taken from the working folder, as a shell would.
std::optional<std::optional<juce::File>> scriptedAnswer (const char* variable)
{
    const char* value = std::getenv (variable);

    // Two layers of optional keep "not scripted" apart from "scripted as cancelled": the outer one
    // is empty here, while an empty value gives a filled outer one around an empty inner one.
    if (value == nullptr)
        return std::nullopt;

    const auto path = juce::String::fromUTF8 (value);

    if (path.isEmpty())
        return std::optional<juce::File>();

    // getChildFile() returns an absolute path unchanged, so both kinds of path work.
    return std::optional<juce::File> (juce::File::getCurrentWorkingDirectory().getChildFile (path));
}

bool isScripted()
{
    return std::getenv (SystemPresetFileDialogs::importFileVariable) != nullptr
        || std::getenv (SystemPresetFileDialogs::exportFileVariable) != nullptr;
}
} // namespace

SystemPresetFileDialogs::SystemPresetFileDialogs (juce::String fileExtension)
    : extension (std::move (fileExtension))
{
}

std::optional<juce::File> SystemPresetFileDialogs::chooseFileToImport()
{
    // This tests the outer optional only, so a scripted cancel also returns here instead of
    // opening a dialog.
    if (auto scripted = scriptedAnswer (importFileVariable))
        return *scripted;

    juce::FileChooser chooser ("Import Preset", juce::File(), "*." + extension, true);

    if (! chooser.showDialog (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, nullptr))
        return std::nullopt;

    return chooser.getResult();
}

std::optional<juce::File> SystemPresetFileDialogs::chooseFileToExport()
{
    if (auto scripted = scriptedAnswer (exportFileVariable))
        return withExtension (*scripted);

    juce::FileChooser chooser ("Export Preset", juce::File(), "*." + extension, true);

    if (! chooser.showDialog (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              nullptr))
        return std::nullopt;

    return withExtension (chooser.getResult());
}

// A cancelled answer passes through still empty.
std::optional<juce::File> SystemPresetFileDialogs::withExtension (std::optional<juce::File> file) const
{
   #if JUCE_LINUX
    // The other platforms' dialogs add the filter's extension themselves.
    if (file && ! file->hasFileExtension (extension))
        return file->getSiblingFile (file->getFileName() + "." + extension);
   #endif
    return file;
}

void SystemPresetFileDialogs::showExportFailed (const juce::File& target)
{
    const auto message = "The preset could not be written to " + target.getFullPathName() + ". Nothing was written.";

    // A scripted run may have no display to show a window on.
    if (isScripted())
    {
        std::cerr << "Export Preset: " << message << std::endl;
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Export Preset", message);
}
