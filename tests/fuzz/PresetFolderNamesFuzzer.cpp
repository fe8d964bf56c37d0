// Names on disk from anywhere: the input is cut into names (at the bytes no
// file name can hold, NUL and "/"), which become user preset files and factory
// category folders beside a preset of an ordinary name in each. The library and
// the browser then scan, show, load, name in the save-as box and save. A name
// that is not UTF-8 must never be listed nor become a juce::String (JUCE 7.0.5
// overruns its buffers on such bytes, which the sanitizers report) and must
// never be touched on disk; every other name lists and loads.

#include "FuzzSupport.h"

#include "presets/PlatformFiles.h"
#include "presets/PresetLibrary.h"
#include "presets/controller/PresetManagerController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

using namespace FuzzSupport;

namespace
{
    namespace fs = std::filesystem;

    constexpr size_t maximumNames = 6;
    constexpr size_t maximumNameBytes = 120; // the extension still fits a file name
    const std::string extension = ".vontapreset";

    void appendWord (juce::MemoryBlock& block, juce::uint32 word)
    {
        const juce::uint32 little = juce::ByteOrder::swapIfBigEndian (word);
        block.append (&little, sizeof (little));
    }

    // A 44-byte state, and the same behind its preset header.
    juce::MemoryBlock makeState (float first)
    {
        juce::MemoryBlock state;
        for (int i = 0; i < 9; ++i)
        {
            const float value = first + 0.05f * (float) i;
            juce::uint32 bits;
            std::memcpy (&bits, &value, sizeof (bits));
            appendWord (state, bits);
        }
        appendWord (state, 0);
        appendWord (state, 0);
        return state;
    }

    juce::MemoryBlock makePresetFile (float first)
    {
        juce::MemoryBlock file;
        appendWord (file, 0x56656C6C);
        appendWord (file, 0x566E7461);
        appendWord (file, 0x01000000);
        appendWord (file, 60);
        const auto state = makeState (first);
        file.append (state.getData(), state.getSize());
        return file;
    }

    std::string contentsOf (const fs::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }

    void writeRaw (const fs::path& path, const juce::MemoryBlock& data)
    {
        fs::create_directories (path.parent_path());
        std::ofstream out (path, std::ios::binary);
        out.write (static_cast<const char*> (data.getData()), (std::streamsize) data.getSize());
        expect (out.good(), "cannot write a file of a fuzzed name");
    }

    bool dotsAlone (const std::string& name) { return name.find_first_not_of ('.') == std::string::npos; }

    // The processor as the controller reaches it, and file dialogs nobody answers.
    struct Provider : PresetManagerController::PresetDataProvider
    {
        std::unique_ptr<juce::MemoryBlock> getCurrentState() override { return std::make_unique<juce::MemoryBlock> (makeState (0.6f)); }
        void setCurrentState (const void* data, int size) override { received = juce::MemoryBlock (data, (size_t) size); }
        juce::AudioProcessorEditor* getEditor() override { return nullptr; }
        juce::Component* getComponent() override { return nullptr; }
        juce::MemoryBlock received;
    };

    struct NoDialogs : PresetFileDialogs
    {
        std::optional<juce::File> chooseFileToImport() override { return std::nullopt; }
        std::optional<juce::File> chooseFileToExport() override { return std::nullopt; }
        void showExportFailed (const juce::File&) override {}
        void showSaveFailed (const juce::String& name) override { fail ("a save failed: " + name); }
    };

    // The data root; setting the variable before the library is built.
    juce::File dataRoot (const ScratchFolder& scratch)
    {
        setenv (PlatformFiles::dataRootVariable, scratch.file().getFullPathName().toRawUTF8(), 1);
        return scratch.file();
    }

    // One library and browser for the whole run, rescanned for each input.
    // JUCE's GUI stays initialised until the process ends: shut down from a
    // static destructor, it would free what the run-time has freed already.
    struct Session
    {
        explicit Session (const juce::File& root)
            : gui ((juce::initialiseJuce_GUI(), true)),
              product (fs::path (root.getFullPathName().toStdString()) / "Vellmarck" / "Vonta"),
              library ("vontapreset", 36, "group.vellmarck.vonta"),
              controller (provider, library, editor,
                          PresetBarStyle (juce::Font(), 14.0f, {}, juce::Colours::white, juce::Colours::red,
                                          {}, {}, {}, {}, {}, {}, 40.0f, 40.0f),
                          std::make_unique<NoDialogs>())
        {
            editor.setBounds (0, 0, 1024, 335);
            controller.getView().setBounds (702, 5, 322, 325);
            controller.getView().placeBackground();
        }

        bool gui;
        fs::path product;
        Provider provider;
        PresetLibrary library;
        juce::Component editor;
        PresetManagerController controller;
    };

    void expectText (const juce::String& text, const char* what)
    {
        expect (PlatformFiles::isValidText (text.toRawUTF8()), juce::String (what) + " holds bytes that are not UTF-8");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static ScratchFolder scratch ("folders");
    static Session& session = *new Session (dataRoot (scratch)); // never destroyed, see above
    const auto factory = session.product / "Factory Presets";
    const auto user = session.product / "User Presets";
    std::error_code ignored;
    fs::remove_all (session.product, ignored);

    // The names, alternately a user preset's file and a factory category's folder.
    std::vector<std::string> names;
    for (size_t i = 0; i <= size && names.size() < maximumNames;)
    {
        size_t end = i;
        while (end < size && data[end] != 0 && data[end] != '/')
            ++end;
        names.emplace_back (reinterpret_cast<const char*> (data) + i, std::min (end - i, maximumNameBytes));
        i = end + 1;
    }

    writeRaw (factory / "01_Keys" / ("01_Soft" + extension), makePresetFile (0.1f));
    writeRaw (user / ("Valid" + extension), makePresetFile (0.3f));
    std::set<std::string> userFiles { "Valid" + extension }, factoryFolders { "01_Keys" };
    std::map<fs::path, std::string> untouchable; // what must stay on disk as it is

    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        if (name.empty() || name == "." || name == "..")
            continue;

        const bool isUser = i % 2 == 0;
        const auto path = isUser ? user / (name + extension) : factory / name / ("01_Pad" + extension);
        writeRaw (path, makePresetFile (isUser ? 0.3f : 0.2f));

        if (! PlatformFiles::isValidText (name.c_str()))
            untouchable[path] = contentsOf (path);
        else if (isUser)
            userFiles.insert (name + extension);
        else if (! dotsAlone (name))
            factoryFolders.insert (name);
    }

    auto& library = session.library;
    auto& provider = session.provider;
    auto& view = session.controller.getView();
    library.rescan();

    // What is listed: exactly the names that are text, every one of them text.
    const auto categories = library.getCategories();
    expect (categories.size() == (int) factoryFolders.size() + 1,
            juce::String (categories.size()) + " categories listed, " + juce::String ((int) factoryFolders.size() + 1) + " expected");
    const int userIndex = library.getUserCategoryIndex();
    expect (categories[userIndex].presets.size() == (int) userFiles.size(),
            juce::String (categories[userIndex].presets.size()) + " user presets listed, " + juce::String ((int) userFiles.size()) + " expected");

    for (const auto& category : categories)
    {
        expectText (category.displayName, "a category's name");
        expectText (category.folderName, "a category's folder");
        for (const auto& entry : category.presets)
        {
            expectText (entry.name, "a preset's name");
            expectText (entry.filePath, "a preset's path");
        }
    }

    const auto valid = library.findPresetByName ("Valid", userIndex);
    expect (valid.isValid, "the preset of an ordinary name beside the others is not listed");

    // The browser shows every category and loads every preset, and names each
    // user preset in the save-as box; drawn each time.
    view.revealButtonClicked();
    for (int c = 0; c < categories.size(); ++c)
    {
        view.listItemSelected (0, c);
        for (int p = 0; p < categories[c].presets.size(); ++p)
        {
            provider.received.reset();
            view.listItemSelected (1, p);
            const float first = categories[c].isUserCategory ? 0.3f : (categories[c].folderName == "01_Keys" ? 0.1f : 0.2f);
            expect (provider.received == makeState (first), "a listed preset did not load its own state");

            if (categories[c].isUserCategory)
            {
                view.saveAsClicked();
                view.createComponentSnapshot (view.getLocalBounds());
                view.saveAsCancelled();
            }
        }
        view.createComponentSnapshot (view.getLocalBounds());
    }

    // Saves under a new name and in place: both look the folder's names up.
    library.setCurrentPreset (userIndex, valid.index);
    view.saveAsClicked();
    juce::MemoryBlock state (makeState (0.7f));
    expect (view.saveAsConfirmed (userIndex, "Saved by the fuzzer", &state), "saving under a new name failed");
    expect (library.getCurrentPreset().name == "Saved by the fuzzer", "the saved preset is not current");
    view.saveClicked();
    view.backgroundPlateClicked();

    for (const auto& [path, contents] : untouchable)
        expect (fs::exists (path) && contentsOf (path) == contents, "a file of a name that is not UTF-8 was changed");

    return 0;
}
