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

    if (value == nullptr)
        return std::nullopt;

    const auto path = juce::String::fromUTF8 (value);

    if (path.isEmpty())
        return std::optional<juce::File>();

    return std::optional<juce::File> (juce::File::getCurrentWorkingDirectory().getChildFile (path));
}

bool isScripted()
{
    return std::getenv (SystemPresetFileDialogs::importFileVariable) != nullptr
        || std::getenv (SystemPresetFileDialogs::exportFileVariable) != nullptr;
}

// JUCE's dialogs, run modally from within the click that asks for them.
class JuceDialogs : public SystemPresetFileDialogs::Platform
{
public:
    std::optional<juce::File> browse (const juce::String& title, const juce::String& filePattern, int flags) override
    {
        juce::FileChooser chooser (title, juce::File(), filePattern, true);

        if (! chooser.showDialog (flags, nullptr))
            return std::nullopt;

        return chooser.getResult();
    }

    bool askToReplace (const juce::String& title, const juce::File& file) override
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title,
                                                   "\"" + file.getFileName() + "\" already exists in "
                                                       + file.getParentDirectory().getFullPathName()
                                                       + ". Do you want to replace it?",
                                                   "Replace", "Cancel", nullptr, nullptr);
    }

    void tell (const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }
};

const char* const importTitle = "Import Preset";
const char* const exportTitle = "Export Preset";
} // namespace

SystemPresetFileDialogs::SystemPresetFileDialogs (juce::String fileExtension, std::unique_ptr<Platform> dialogs)
    : extension (std::move (fileExtension)),
      platform (dialogs != nullptr ? std::move (dialogs) : std::make_unique<JuceDialogs>())
{
}

std::optional<juce::File> SystemPresetFileDialogs::chooseFileToImport()
{
    if (auto scripted = scriptedAnswer (importFileVariable))
        return *scripted;

    return platform->browse (importTitle, "*." + extension,
                             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
}

std::optional<juce::File> SystemPresetFileDialogs::chooseFileToExport()
{
    const auto scripted = scriptedAnswer (exportFileVariable);
    const auto chosen = scripted ? *scripted
                                 : platform->browse (exportTitle, "*." + extension,
                                                     juce::FileBrowserComponent::saveMode
                                                         | juce::FileBrowserComponent::canSelectFiles
                                                         | juce::FileBrowserComponent::warnAboutOverwriting);
    if (! chosen)
        return std::nullopt;

   #if JUCE_LINUX
    // The other platforms' dialogs add the filter's extension themselves. Here
    // it comes after the dialog, whose question about replacing a file was about
    // the name without it: a file under the full name is asked about again.
    if (! chosen->hasFileExtension (extension))
    {
        const auto withExtension = chosen->getSiblingFile (chosen->getFileName() + "." + extension);

        if (withExtension.exists())
        {
            if (scripted)
            {
                tell (exportTitle, withExtension.getFullPathName() + " already exists. Nothing was written.");
                return std::nullopt;
            }

            if (! platform->askToReplace (exportTitle, withExtension))
                return std::nullopt;
        }

        return withExtension;
    }
   #endif

    return chosen;
}

void SystemPresetFileDialogs::showExportFailed (const juce::File& target)
{
    tell (exportTitle, "The preset could not be written to " + target.getFullPathName() + ". Nothing was written.");
}

void SystemPresetFileDialogs::showSaveFailed (const juce::String& name)
{
    tell ("Save Preset", "The preset \"" + name + "\" could not be saved. Nothing was written.");
}

void SystemPresetFileDialogs::tell (const juce::String& title, const juce::String& message)
{
    // A scripted run may have no display to show a window on.
    if (isScripted())
    {
        std::cerr << title << ": " << message << std::endl;
        return;
    }

    platform->tell (title, message);
}
