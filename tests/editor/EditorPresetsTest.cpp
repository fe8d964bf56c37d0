// The editor's side of the preset bar and browser: where it places them, the
// state it hands the browser, and the browser following the processor's loads.

#include "EditorTestSupport.h"

#include "ControlTestSupport.h"
#include "WidgetTestSupport.h"
#include "presets/PresetLibrary.h"
#include "presetview/PMRevealButton.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
struct Placement
{
    int editorWidth, editorHeight;
    juce::Rectangle<int> bar;  // in the content
    juce::Rectangle<int> view; // in the editor
};

const Placement placements[] = {
    { 1024, 335, { 739, 0, 282, 32 }, { 702, 5, 322, 325 } },
    { 570, 177, { 285, 0, 282, 32 }, { 248, 5, 322, 167 } },
    // Content centred at half pixels: the view follows the unrounded centre.
    { 1025, 336, { 739, 0, 282, 32 }, { 702, 5, 322, 325 } },
    { 800, 177, { 285, 0, 282, 32 }, { 363, 5, 322, 167 } },
};
} // namespace

TEST (EditorPresets, TheBarSitsInTheContentBeforeTheMetersAndTheBrowserBesideIt)
{
    DataFolder data;
    OpenEditor open;
    ASSERT_NE (open.editor->controller, nullptr);
    auto& view = open.editor->controller->getView();

    EXPECT_EQ (&open.child (presetBarChild), &view.getPresetBar());
    EXPECT_EQ (open.content().getNumChildComponents(), (int) numChildren);
    // Closed: the browser is no child of the editor, only its bar shows.
    EXPECT_EQ (view.getParentComponent(), nullptr);

    for (const auto& p : placements)
    {
        SCOPED_TRACE (juce::String (p.editorWidth) + " x " + juce::String (p.editorHeight));
        open.editor->setSize (p.editorWidth, p.editorHeight);
        EXPECT_EQ (view.getPresetBar().getBounds(), p.bar);
        EXPECT_EQ (view.getBounds(), p.view);
    }
}

TEST (EditorPresets, TheBarsStyleComesFromTheArchive)
{
    DataFolder data;
    AssetArchive archive (data.archiveFile().getFullPathName());
    OpenEditor open;
    const auto style = open.editor->createPresetBarStyle();

    // The archive's own monospaced semibold face; the others differ in name or style.
    const auto mono = loadAssetFont (archive, "fonts/overpass-mono-semibold.ttf");
    EXPECT_EQ (style.font.getTypefaceName(), mono.getTypefaceName());
    EXPECT_EQ (style.font.getTypefaceStyle(), mono.getTypefaceStyle());
    for (const char* other : { "fonts/overpass-regular.ttf", "fonts/overpass-semibold.ttf" })
    {
        const auto font = loadAssetFont (archive, other);
        EXPECT_NE (font.getTypefaceName() + " " + font.getTypefaceStyle(),
                   mono.getTypefaceName() + " " + mono.getTypefaceStyle()) << other;
    }
    EXPECT_EQ (style.fontHeight, 14.0f);

    EXPECT_TRUE (style.backgroundImage.isNull());
    EXPECT_EQ (style.textColour, juce::Colour (0xFF4A4A4A));
    EXPECT_EQ (style.invalidTextColour, juce::Colour (0xFF804A4A));

    struct Arrow { const juce::Image& image; const char* name; };
    for (const auto& a : { Arrow { style.leftArrowNormal, "btn_presets_left_default.png" },
                           Arrow { style.leftArrowDown, "btn_presets_left_mousedown.png" },
                           Arrow { style.leftArrowDisabled, "btn_presets_left_disabled.png" },
                           Arrow { style.rightArrowNormal, "btn_presets_right_default.png" },
                           Arrow { style.rightArrowDown, "btn_presets_right_mousedown.png" },
                           Arrow { style.rightArrowDisabled, "btn_presets_right_disabled.png" } })
    {
        const auto fromArchive = loadAssetImage (archive, a.name);
        ASSERT_TRUE (fromArchive.isValid()) << a.name;
        EXPECT_TRUE (widgettest::sameImage (a.image, fromArchive)) << a.name;
    }
    EXPECT_EQ (style.arrowWidth, 40.0f);
    EXPECT_EQ (style.arrowHeight, 40.0f);
    EXPECT_TRUE (style.hasArrows);
}

TEST (EditorPresets, TheBrowserGetsTheStateWithoutThePresetIdentity)
{
    DataFolder data (DataFolder::builtArchive, {}, true);
    OpenEditor open;
    ASSERT_TRUE (open.processor.getPresetLibrary()->getCurrentPreset().isValid);

    const auto state = open.editor->getCurrentState();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getSize(), 44u);

    // Handed back, it sets the parameters and nothing of the current preset.
    auto* volume = open.processor.getParameters()[0];
    volume->setValueNotifyingHost (0.25f);
    const auto before = open.processor.getPresetLibrary()->getCurrentPreset();
    open.editor->setCurrentState (state->getData(), (int) state->getSize());
    EXPECT_FLOAT_EQ (volume->getValue(), 0.7f);
    EXPECT_EQ (open.processor.getPresetLibrary()->getCurrentPreset().name, before.name);
    EXPECT_EQ (open.editor->getEditor(), open.editor.get());
    EXPECT_EQ (open.editor->getComponent(), open.editor.get());
}

TEST (EditorPresets, AHostRestoreShowsTheRestoredPresetsCategoryInTheBrowser)
{
    DataFolder data (DataFolder::builtArchive, {}, true);

    // A host state that names the last preset of the last factory category.
    juce::MemoryBlock hostState;
    int category = -1;
    int presetsInCategory = 0;
    {
        VontaAudioProcessor other;
        auto& library = *other.getPresetLibrary();
        const auto categories = library.getCategories();
        for (int i = categories.size(); --i >= 0;)
            if (! categories[i].isUserCategory && categories[i].presets.size() > 1)
            {
                category = i;
                presetsInCategory = categories[i].presets.size();
                break;
            }
        ASSERT_GE (category, 0);
        ASSERT_TRUE (library.setCurrentPreset (category, presetsInCategory - 1));
        other.getStateInformation (hostState);
    }

    OpenEditor open;
    auto& presetList = open.editor->controller->getView().getPresetList();
    const int shownBefore = presetList.getNumItems();
    ASSERT_NE (shownBefore, presetsInCategory) << "pick a category the browser does not show at first";

    open.processor.setStateInformation (hostState.getData(), (int) hostState.getSize());
    // The change message arrives on the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (open.processor.getPresetLibrary()->getCurrentPreset().categoryIndex, category);
    EXPECT_EQ (presetList.getNumItems(), presetsInCategory);
}

//==============================================================================
// The browser opened by a real click on the bar, through a window.
class EditorBrowser : public widgettest::MouseTest
{
protected:
    PresetManagerView& view() { return open.editor->controller->getView(); }

    void openBrowser()
    {
        widgettest::MouseDriver driver (*open.editor, view().getPresetBar());
        driver.click ({ 141.0f, 16.0f });
    }

    PresetManagerView::Background* plate()
    {
        for (auto* child : open.editor->getChildren())
            if (auto* p = dynamic_cast<PresetManagerView::Background*> (child))
                return p;
        return nullptr;
    }

    DataFolder data { DataFolder::builtArchive, {}, true };
    OpenEditor open;
};

TEST_F (EditorBrowser, TheDimmingPlateCoversTheWholeEditorAtEverySize)
{
    ASSERT_NE (open.editor->controller, nullptr);
    open.editor->setSize (570, 177);
    openBrowser();
    ASSERT_EQ (view().getParentComponent(), open.editor.get());
    auto* const dimming = plate();
    ASSERT_NE (dimming, nullptr);

    // Between the layouts, and between sizes at which the view keeps its own
    // size (322 x 167 in the small layout, 322 x 325 in the large one).
    const juce::Point<int> sizes[] = { { 800, 177 }, { 570, 177 }, { 1024, 335 }, { 1100, 400 },
                                       { 1024, 335 }, { 700, 300 }, { 570, 177 } };
    const auto expectCovered = [&]
    {
        const auto editor = open.editor->getLocalBounds();
        EXPECT_EQ (dimming->getBounds(), editor);
        // Nothing of the editor beside the browser takes a click.
        for (const auto corner : { editor.getTopLeft(), editor.getBottomRight() - juce::Point<int> (1, 1),
                                   editor.getBottomLeft() - juce::Point<int> (0, 1) })
            EXPECT_EQ (open.editor->getComponentAt (corner), dimming) << corner.toString();
    };

    for (const auto size : sizes)
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        open.editor->setSize (size.x, size.y);
        expectCovered();
        // And once the editor has gone on to its whole layout's size.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        expectCovered();
    }
}
