#pragma once

// The preset browser driven as a user drives it: a library in a data root of the
// test's own, the controller with a scripted processor state and scripted file
// dialogs, and an editor stand-in on the desktop that receives real mouse events.

#include "ControlTestSupport.h"
#include "PMTestSupport.h"

#include "presets/controller/PresetManagerController.h"
#include "presetview/PMList.h"
#include "presetview/PMModalDialogue.h"
#include "presetview/PMPanel.h"
#include "presetview/PMSaveAs.h"
#include "presetview/PMScrollableList.h"
#include "tests/presets/PresetTestSupport.h"

#include <deque>
#include <optional>
#include <vector>

namespace browsertest
{
using namespace PresetTestSupport;

// The processor as the controller reaches it: a state to hand out and a record
// of every state body it was given.
struct TestProvider : PresetManagerController::PresetDataProvider
{
    std::unique_ptr<juce::MemoryBlock> getCurrentState() override
    {
        ++stateRequests;
        return std::make_unique<juce::MemoryBlock> (state);
    }

    void setCurrentState (const void* data, int size) override { received.emplace_back (data, (size_t) size); }
    juce::AudioProcessorEditor* getEditor() override { return nullptr; }
    juce::Component* getComponent() override { return nullptr; }

    juce::MemoryBlock state = makeState (0.5f);
    std::vector<juce::MemoryBlock> received;
    int stateRequests = 0;
};

// The answers the file dialogs give, in order, and what they were told; kept by
// the test while the controller owns the dialogs.
struct DialogScript
{
    std::deque<std::optional<juce::File>> imports, exports;
    int importsAsked = 0, exportsAsked = 0;
    std::vector<juce::File> exportFailures;
    std::vector<juce::String> saveFailures;
};

class ScriptedDialogs : public PresetFileDialogs
{
public:
    explicit ScriptedDialogs (DialogScript& s) : script (s) {}

    std::optional<juce::File> chooseFileToImport() override { return next (script.imports, script.importsAsked); }
    std::optional<juce::File> chooseFileToExport() override { return next (script.exports, script.exportsAsked); }
    void showExportFailed (const juce::File& target) override { script.exportFailures.push_back (target); }
    void showSaveFailed (const juce::String& name) override { script.saveFailures.push_back (name); }

private:
    static std::optional<juce::File> next (std::deque<std::optional<juce::File>>& answers, int& asked)
    {
        ++asked;

        if (answers.empty())
            return std::nullopt;

        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    DialogScript& script;
};

// Arrow images of one colour each, so a painted bar shows which one is drawn.
inline constexpr juce::uint32 arrowNormal = 0xff2040ff, arrowDown = 0xffffff00, arrowDisabled = 0xff808080;
inline constexpr juce::uint32 validText = 0xff20c020, invalidText = 0xffe02020;

inline PresetBarStyle makeStyle()
{
    const auto bytes = widgettest::fontFile ("OverpassMono_600SemiBold.ttf");
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (bytes.data(), bytes.size()));
    const auto normal = widgettest::solid (80, 80, juce::Colour (arrowNormal));
    const auto down = widgettest::solid (80, 80, juce::Colour (arrowDown));
    const auto disabled = widgettest::solid (80, 80, juce::Colour (arrowDisabled));
    return PresetBarStyle (font, 14.0f, {}, juce::Colour (validText), juce::Colour (invalidText),
                           normal, down, disabled, normal, down, disabled, 40.0f, 40.0f);
}

using pmtest::childrenOf;
using pmtest::pump;

// The editor's two layouts: its size, and where it puts the preset bar (in its
// content, here the editor itself) and the browser.
struct EditorLayout
{
    const char* name;
    juce::Rectangle<int> editor, bar, view;
};

inline const EditorLayout largeLayout { "large", { 0, 0, 1024, 335 }, { 739, 0, 282, 32 }, { 702, 5, 322, 325 } };
inline const EditorLayout smallLayout { "small", { 0, 0, 570, 177 }, { 285, 0, 282, 32 }, { 248, 5, 322, 167 } };

// One preset file per name; each holds a state of its own, starting at `first`,
// so the state the processor receives tells which file was loaded.
struct PresetToWrite
{
    juce::String fileName; // without the extension
    float first;
};

class BrowserTest : public widgettest::MouseTest
{
protected:
    void TearDown() override
    {
        driver.reset();
        controller.reset();
        library.reset();
    }

    juce::File writePreset (const juce::File& folder, const PresetToWrite& preset)
    {
        const auto file = folder.getChildFile (preset.fileName + ".vontapreset");
        writeFile (file, makePresetFile (preset.first));
        return file;
    }

    void addFactory (const juce::String& folder, const std::vector<PresetToWrite>& presets)
    {
        data.factory (folder).createDirectory();

        // Factory files carry an ordering prefix, which their names leave out.
        for (size_t i = 0; i < presets.size(); ++i)
            writePreset (data.factory (folder), { juce::String::formatted ("%02d_", (int) i + 1) + presets[i].fileName,
                                                  presets[i].first });
    }

    void addUser (const std::vector<PresetToWrite>& presets)
    {
        data.user().createDirectory();

        for (const auto& p : presets)
            writePreset (data.user(), p);
    }

    // The library, the controller and the editor stand-in with the bar and the
    // view placed as the editor places them; the browser starts closed. The
    // editor ends its set-up with a refresh.
    void build (const EditorLayout& layout = largeLayout, bool refreshAtEnd = true)
    {
        library = makeLibrary();
        editor.setBounds (layout.editor);
        controller = std::make_unique<PresetManagerController> (provider, *library, editor, makeStyle(),
                                                                std::make_unique<ScriptedDialogs> (script));
        editor.addAndMakeVisible (bar());
        bar().setBounds (layout.bar);
        view().setBounds (layout.view);
        if (refreshAtEnd)
            controller->refresh();

        driver = std::make_unique<widgettest::MouseDriver> (editor);
    }

    std::unique_ptr<PresetLibrary> makeLibrary() { return std::make_unique<PresetLibrary> (extension, legacySize, groupId); }

    PresetManagerView& view() { return controller->getView(); }
    PMRevealButton& bar() { return view().getPresetBar(); }
    bool isOpen() { return view().getParentComponent() == &editor; }

    PMList& categoryList() { return listOf (0); }
    PMList& presetList() { return listOf (1); }

    PMList& listOf (int which)
    {
        auto scrollers = childrenOf<PMScrollableList> (view());
        EXPECT_EQ (scrollers.size(), 2u);
        return *dynamic_cast<PMList*> (scrollers.at ((size_t) which)->getViewedComponent());
    }

    std::vector<PMList::Item*> rows (PMList& list) { return childrenOf<PMList::Item> (list); }

    // Positions of the highlighted rows.
    std::vector<int> highlighted (PMList& list)
    {
        std::vector<int> result;
        const auto items = rows (list);

        for (size_t i = 0; i < items.size(); ++i)
            if (widgettest::pixel (widgettest::paintComponent (*items[i]), 1, 1) == 0xff555555)
                result.push_back ((int) i);

        return result;
    }

    PMSaveAs* saveAsBox()
    {
        auto boxes = childrenOf<PMSaveAs> (view());
        return boxes.empty() ? nullptr : boxes.front();
    }

    PMModalDialogue* dialogue()
    {
        auto dialogues = childrenOf<PMModalDialogue> (view());
        return dialogues.empty() ? nullptr : dialogues.front();
    }

    // A click at a point of any component inside the editor, found by hit-testing.
    void clickAt (juce::Component& component, juce::Point<float> p)
    {
        driver->click (editor.getLocalPoint (&component, p));
    }

    void clickCentre (juce::Component& component)
    {
        clickAt (component, component.getLocalBounds().toFloat().getCentre());
    }

    void openBrowser() { clickAt (bar(), { 141.0f, 16.0f }); }
    void closeBrowser() { driver->click ({ 5.0f, 100.0f }); }
    void clickNext() { clickAt (bar(), { 266.0f, 16.0f }); }
    void clickPrevious() { clickAt (bar(), { 16.0f, 16.0f }); }

    // The panel's buttons, at their places in the 277-pixel panel.
    void clickPanel (float x) { clickAt (view(), { 23.0f + x, 32.0f }); }
    void clickSave() { clickPanel (26.0f); }
    void clickSaveAs() { clickPanel (97.0f); }
    void clickLoad() { clickPanel (171.0f); }
    void clickExport() { clickPanel (243.0f); }

    void clickRow (PMList& list, int position)
    {
        auto items = rows (list);
        ASSERT_LT ((size_t) position, items.size());
        clickAt (*items[(size_t) position], { 40.0f, 12.0f });
    }

    void clickTrash (int position)
    {
        auto items = rows (presetList());
        ASSERT_LT ((size_t) position, items.size());
        clickAt (*items[(size_t) position], { (float) items[(size_t) position]->getWidth() - 10.0f, 12.0f });
    }

    // The overlays' buttons, found from the centres of their boxes: Save and
    // Overwrite share a place below the name field's right end, Cancel lies left
    // of them; Delete and Cancel sit in the dialogue's bottom right corner.
    void clickInSaveAsBox (float dx)
    {
        auto& box = *saveAsBox();
        clickAt (box, { (float) box.getWidth() * 0.5f + dx, (float) box.getHeight() * 0.5f + 31.0f });
    }

    void clickInDialogue (float dx)
    {
        auto& box = *dialogue();
        clickAt (box, { (float) box.getWidth() * 0.5f + dx, (float) box.getHeight() * 0.5f + 38.0f });
    }

    void clickSaveAsConfirm() { clickInSaveAsBox (72.0f); }
    void clickSaveAsCancel() { clickInSaveAsBox (12.0f); }
    void clickDialogueDelete() { clickInDialogue (91.0f); }
    void clickDialogueCancel() { clickInDialogue (33.0f); }

    juce::TextEditor& nameField()
    {
        auto fields = childrenOf<juce::TextEditor> (*saveAsBox());
        EXPECT_EQ (fields.size(), 1u);
        return *fields.front();
    }

    // Replaces the field's text key by key, as typing does, then lets the field's
    // notifications arrive.
    void typeName (const juce::String& name)
    {
        // The field's own echo of the text the box was set up with arrives
        // through the message queue, and would undo keys typed before it.
        pump();
        auto& field = nameField();
        clickCentre (field);
        field.selectAll();

        if (name.isEmpty())
            field.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));

        for (auto t = name.getCharPointer(); ! t.isEmpty();)
            field.keyPressed (juce::KeyPress (0, {}, t.getAndAdvance()));

        pump();
    }

    void pressKey (int keyCode)
    {
        nameField().keyPressed (juce::KeyPress (keyCode));
    }

    // Which of Save (0) and Overwrite (1) the box shows, and whether Save is active.
    struct SaveAsButtons
    {
        bool saveShown, saveActive, overwriteShown;
    };

    SaveAsButtons saveAsButtons()
    {
        auto buttons = childrenOf<PMSimpleButton> (*saveAsBox()); // Cancel, Save, Overwrite
        EXPECT_EQ (buttons.size(), 3u);
        return { buttons.at (1)->isVisible(), buttons.at (1)->active, buttons.at (2)->isVisible() };
    }

    // The bar as it is painted, against a bar of the same style that was told
    // exactly what to show.
    struct Answers : PMRevealButton::Delegate
    {
        void revealButtonClicked() override {}
        void nextPresetClicked() override {}
        void previousPresetClicked() override {}
        bool hasNextPreset() override { return next; }
        bool hasPreviousPreset() override { return previous; }
        bool previous = false, next = false;
    };

    ::testing::AssertionResult barShows (const juce::String& name, bool valid, bool previous, bool next)
    {
        Answers answers;
        answers.previous = previous;
        answers.next = next;
        PMRevealButton reference (&answers, makeStyle());
        reference.setBounds (bar().getLocalBounds());
        PresetEntry entry;
        entry.isValid = valid;
        entry.name = name;
        reference.setCurrentPreset (entry);
        return sameImage (widgettest::paintComponent (bar()), widgettest::paintComponent (reference));
    }

    // The panel against one told the given current preset (Save active or not).
    ::testing::AssertionResult panelSaveActive (bool active)
    {
        struct NoPanelCalls : PMPanel::Delegate
        {
            void saveAsClicked() override {}
            void saveClicked() override {}
            void loadClicked() override {}
            void exportClicked() override {}
        } none;
        auto panels = childrenOf<PMPanel> (view());
        EXPECT_EQ (panels.size(), 1u);
        PMPanel reference (&none);
        reference.setBounds (panels.front()->getLocalBounds());
        PresetEntry entry;
        entry.isValid = entry.isUserPreset = active;
        reference.setCurrentPreset (entry, true);
        return sameImage (widgettest::paintComponent (*panels.front()), widgettest::paintComponent (reference));
    }

    static ::testing::AssertionResult sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return ::testing::AssertionFailure() << "sizes differ";

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (widgettest::pixel (a, x, y) != widgettest::pixel (b, x, y))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";

        return ::testing::AssertionSuccess();
    }

    // The state body of a preset written with `first`: what loading it must hand over.
    static juce::MemoryBlock bodyOf (float first) { return makeState (first); }

    TemporaryDataRoot data;
    TestProvider provider;
    DialogScript script;
    juce::Component editor;
    std::unique_ptr<PresetLibrary> library;
    std::unique_ptr<PresetManagerController> controller;
    std::unique_ptr<widgettest::MouseDriver> driver;
};
} // namespace browsertest
