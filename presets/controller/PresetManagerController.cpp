#include "presets/controller/PresetManagerController.h"

#include "presets/PlatformFiles.h"
#include "presets/ProductFolders.h"
#include "presets/controller/SystemPresetFileDialogs.h"

namespace
{
// The whole of a file the user picked, or null. Only regular files no larger
// than a preset file may be are read: a pipe would block the host, a device or
// a huge file would flood its memory.
std::unique_ptr<juce::MemoryBlock> readChosenFile (const juce::File& file)
{
    if (! PlatformFiles::isRegularFile (file))
        return nullptr;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return nullptr;

    const auto size = in.getTotalLength();

    if (size < 0 || size > ProductFolders::maximumFileSize)
        return nullptr;

    auto block = std::make_unique<juce::MemoryBlock>();

    if (in.readIntoMemoryBlock (*block, (ssize_t) size) != (size_t) size)
        return nullptr;

    return block;
}
} // namespace

PresetManagerController::PresetManagerController (PresetDataProvider& dataProvider, PresetLibrary& presetLibrary,
                                                  juce::Component& parent, const PresetBarStyle& style,
                                                  std::unique_ptr<PresetFileDialogs> fileDialogs)
    : provider (dataProvider),
      library (presetLibrary),
      dialogs (fileDialogs != nullptr ? std::move (fileDialogs)
                                      : std::make_unique<SystemPresetFileDialogs> (presetLibrary.getFileExtension())),
      view (presetLibrary, parent, *this, style)
{
}

PresetManagerController::~PresetManagerController() = default;

void PresetManagerController::refresh()
{
    view.showCategory (library.getCurrentPreset().categoryIndex);
}

bool PresetManagerController::selectPreset (int category, int presetIndex)
{
    const auto body = library.loadPresetData (category, presetIndex);

    if (body == nullptr)
        return false;

    provider.setCurrentState (body->getData(), (int) body->getSize());
    return true;
}

std::unique_ptr<juce::MemoryBlock> PresetManagerController::getCurrentState()
{
    return provider.getCurrentState();
}

void PresetManagerController::importPreset()
{
    const auto chosen = dialogs->chooseFileToImport();

    if (! chosen)
        return;

    std::unique_ptr<juce::MemoryBlock> body;

    if (const auto bytes = readChosenFile (*chosen))
        body = library.checkImportedData (bytes->getData(), (int) bytes->getSize());

    if (body == nullptr)
        return;

    provider.setCurrentState (body->getData(), (int) body->getSize());
    library.setUnsavedPreset (chosen->getFileName());
    view.showCurrentPreset (library.getCurrentPreset());
    view.getPresetList().setSelectedItem (-1);
}

void PresetManagerController::exportPreset()
{
    auto data = provider.getCurrentState();

    if (data == nullptr)
        return;

    library.addPresetHeader (*data);
    const auto chosen = dialogs->chooseFileToExport();

    if (! chosen)
        return;

    // Through a temporary file and a rename: a failed write leaves an existing
    // file whole rather than deleted or cut short.
    if (! ProductFolders::replaceFileContents (*chosen, *data))
        dialogs->showExportFailed (*chosen);
}

void PresetManagerController::deletePreset (int category, int presetIndex)
{
    if (library.deletePreset (category, presetIndex))
    {
        view.showCategory (category);
        return;
    }

    // A refused deletion of the current preset still leaves it invalid: the bar
    // and the Save button must not offer it as a listed preset, and no row may
    // stay highlighted (a highlighted row ignores clicks, so it could not be
    // loaded again).
    const auto current = library.getCurrentPreset();
    view.showCurrentPreset (current);

    if (! current.isValid)
        view.getPresetList().setSelectedItem (-1);
}

void PresetManagerController::presetSaveFailed (const juce::String& name)
{
    dialogs->showSaveFailed (name);
}
