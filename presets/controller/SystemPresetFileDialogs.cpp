#include "presets/controller/SystemPresetFileDialogs.h"

#include "presets/PlatformFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{
// What a dialog answered: a file, a cancel, or a path that is not valid text,
// which is refused like a file that cannot be read or written (shown is its
// path as a message can show it).
struct Answer
{
    std::optional<juce::File> file;
    bool refused = false;
    juce::String shown;
};

Answer refusal (const char* path)
{
    return { std::nullopt, true, PlatformFiles::displayText (path) };
}

// JUCE's own file browser builds its answer from the names on disk as they
// are, so even a juce::File from a dialog may hold bytes that are not text.
Answer checked (std::optional<juce::File> chosen)
{
    if (chosen && ! PlatformFiles::isValidText (chosen->getFullPathName().toRawUTF8()))
        return refusal (chosen->getFullPathName().toRawUTF8());

    return { std::move (chosen), false, {} };
}

// Unset: ask the user. Set: the scripted answer, empty meaning cancelled; a
// relative path is taken from the working folder, as a shell would.
std::optional<Answer> scriptedAnswer (const char* variable)
{
    const char* value = std::getenv (variable);

    if (value == nullptr)
        return std::nullopt;

    if (*value == 0)
        return Answer();

    if (auto file = PlatformFiles::fileFromOutsidePath (value))
        return Answer { std::move (file), false, {} };

    return refusal (value);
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
    const auto scripted = scriptedAnswer (importFileVariable);
    const auto answer = scripted ? *scripted
                                 : checked (platform->browse (importTitle, "*." + extension,
                                                              juce::FileBrowserComponent::openMode
                                                                  | juce::FileBrowserComponent::canSelectFiles));
    // A refused path reads nothing, as a file that cannot be read does.
    return answer.file;
}

std::optional<juce::File> SystemPresetFileDialogs::chooseFileToExport()
{
    const auto scripted = scriptedAnswer (exportFileVariable);
    const auto answer = scripted ? *scripted
                                 : checked (platform->browse (exportTitle, "*." + extension,
                                                              juce::FileBrowserComponent::saveMode
                                                                  | juce::FileBrowserComponent::canSelectFiles
                                                                  | juce::FileBrowserComponent::warnAboutOverwriting));
    if (answer.refused)
    {
        tellExportFailed (answer.shown);
        return std::nullopt;
    }

    const auto& chosen = answer.file;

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
    tellExportFailed (target.getFullPathName());
}

void SystemPresetFileDialogs::tellExportFailed (const juce::String& shownPath)
{
    tell (exportTitle, "The preset could not be written to " + shownPath + ". Nothing was written.");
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
