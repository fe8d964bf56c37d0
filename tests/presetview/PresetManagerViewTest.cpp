#include "PresetBrowserTestSupport.h"

#include <iterator>
#include <unistd.h>

namespace browsertest
{
namespace
{
//==============================================================================
// Layout and drawing

struct LayoutCase
{
    // The rectangles are in the view's coordinates. Only heights differ between the two layouts:
    // the small view is 158 lower (325 to 167), and so are its scrollers and plates (234 to 76)
    // and its overlays (299 to 141).
    const EditorLayout* layout;
    juce::Rectangle<int> categoryScroller, presetScroller, panel, overlay;
    juce::Rectangle<float> categoryPlate, presetPlate;
};

class PresetManagerViewLayout : public BrowserTest
{
};

TEST_F (PresetManagerViewLayout, PlacesItsPartsForBothEditorLayouts)
{
    addFactory ("01_Keys", { { "Soft", 0.1f } });
    addUser ({ { "Mine", 0.3f } });

    const LayoutCase cases[] = {
        { &largeLayout, { 19, 71, 124, 234 }, { 152, 71, 148, 234 }, { 23, 20, 277, 24 }, { 13, 13, 296, 299 },
          { 19, 70, 126, 234 }, { 152, 70, 150, 234 } },
        { &smallLayout, { 19, 71, 124, 76 }, { 152, 71, 148, 76 }, { 23, 20, 277, 24 }, { 13, 13, 296, 141 },
          { 19, 70, 126, 76 }, { 152, 70, 150, 76 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout->name);
        build (*c.layout);

        auto scrollers = childrenOf<PMScrollableList> (view());
        ASSERT_EQ (scrollers.size(), 2u);
        EXPECT_EQ (scrollers[0]->getBounds(), c.categoryScroller);
        EXPECT_EQ (scrollers[1]->getBounds(), c.presetScroller);
        EXPECT_EQ (childrenOf<PMPanel> (view()).at (0)->getBounds(), c.panel);

        // The overlays get their places when they are shown.
        openBrowser();
        clickSaveAs();
        ASSERT_NE (saveAsBox(), nullptr);
        EXPECT_EQ (saveAsBox()->getBounds(), c.overlay);
        clickSaveAsCancel();
        clickRow (categoryList(), 1);
        clickTrash (0);
        ASSERT_NE (dialogue(), nullptr);
        EXPECT_EQ (dialogue()->getBounds(), c.overlay);
        clickDialogueCancel();

        // The view's own drawing: the header bar, rounded only at the top, and the
        // two list plates over the frame.
        auto image = widgettest::solid (view().getWidth(), view().getHeight(), juce::Colours::transparentBlack);
        {
            juce::Graphics g (image);
            // paint() is called directly, so the child components are not drawn and the pixels
            // show the view's own work; the Graphics goes out of scope before they are read.
            view().paint (g);
        }

        // The header spans x 12 to 309 and y 12 to 51. This area stays inside it, away from the
        // rounded corners, and the single pixels after it pin down the corners and the height.
        EXPECT_TRUE (widgettest::allPixels (image, { 14, 14, 294, 37 }, 0xff141414));
        EXPECT_EQ (widgettest::pixel (image, 12, 51), 0xff141414u) << "square bottom corner";
        EXPECT_EQ (widgettest::pixel (image, 309, 51), 0xff141414u) << "square bottom corner";
        EXPECT_NE (widgettest::pixel (image, 12, 12), 0xff141414u) << "rounded top corner";
        EXPECT_NE (widgettest::pixel (image, 160, 52), 0xff141414u) << "the header is 40 high";

        // The light captions sit above the plates, and nothing light beside them.
        const auto hasLightPixels = [&image] (juce::Rectangle<int> r)
        {
            // Header and plates are dark greys, 0x14 and 0x2b in each channel, so a red value over
            // 0x80 points to caption text.
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    if (image.getPixelAt (x, y).getRed() > 0x80)
                        return true;

            return false;
        };

        // The five areas cover x 19 to 301 and y 53 to 66 without a gap, so a caption that is too
        // long, too high or shifted sideways puts light pixels where none may be.
        EXPECT_TRUE (hasLightPixels ({ 19, 60, 41, 7 }));
        EXPECT_TRUE (hasLightPixels ({ 152, 60, 30, 7 }));
        EXPECT_FALSE (hasLightPixels ({ 60, 60, 92, 7 }));
        EXPECT_FALSE (hasLightPixels ({ 182, 60, 120, 7 }));
        EXPECT_FALSE (hasLightPixels ({ 19, 53, 283, 7 }));

        for (const auto& plate : { c.categoryPlate, c.presetPlate })
        {
            // The inside is checked two pixels in from the edges, clear of the corners, and then
            // the first pixel beyond each side. For the left plate, {19, 70, 126, 234}, getRight()
            // is 145, one past its last column and still short of the next plate at 152.
            const auto r = plate.toNearestInt();
            EXPECT_TRUE (widgettest::allPixels (image, r.reduced (2), 0xff2b2b2b)) << r.toString();
            EXPECT_NE (widgettest::pixel (image, r.getX() - 1, r.getCentreY()), 0xff2b2b2bu) << r.toString();
            EXPECT_NE (widgettest::pixel (image, r.getRight(), r.getCentreY()), 0xff2b2b2bu) << r.toString();
            EXPECT_NE (widgettest::pixel (image, r.getCentreX(), r.getY() - 1), 0xff2b2b2bu) << r.toString();
            EXPECT_NE (widgettest::pixel (image, r.getCentreX(), r.getBottom()), 0xff2b2b2bu) << r.toString();
        }

        closeBrowser();
        // build() replaces the library first, while a controller from the round before would still
        // be working with it. Ending the round with TearDown() destroys driver, controller and
        // library in that order; the framework's own call afterwards finds nothing left to reset.
        TearDown();
    }
}

//==============================================================================
// Opening and closing

class PresetManagerViewBehaviour : public BrowserTest
{
protected:
    // Two factory categories and the user category:
    // Keys: Soft, Warm; Pads: Air, Deep; User Presets: Mine, Other.
    void buildLibrary (bool refreshAtEnd = true)
    {
        // Categories are 0 Keys, 1 Pads and 2 User Presets, and each preset has a state value of
        // its own, so a received state identifies the file it was read from.
        addFactory ("01_Keys", { { "Soft", 0.10f }, { "Warm", 0.15f } });
        addFactory ("02_Pads", { { "Air", 0.20f }, { "Deep", 0.25f } });
        addUser ({ { "Mine", 0.30f }, { "Other", 0.35f } });
        build (largeLayout, refreshAtEnd);
    }

    void select (int category, int preset)
    {
        // Setting the library directly hands no state to the processor, so tests can start from a
        // chosen preset with `received` still empty. The refresh then brings bar and lists in
        // line.
        ASSERT_TRUE (library->setCurrentPreset (category, preset));
        controller->refresh();
    }

    juce::MemoryBlock lastReceived() { return provider.received.empty() ? juce::MemoryBlock() : provider.received.back(); }
};

TEST_F (PresetManagerViewBehaviour, OpensOverADimmedEditorAndClosesOnAClickBesideIt)
{
    buildLibrary();
    EXPECT_FALSE (isOpen());

    openBrowser();
    ASSERT_TRUE (isOpen());
    auto backgrounds = childrenOf<PresetManagerView::Background> (editor);
    ASSERT_EQ (backgrounds.size(), 1u);
    EXPECT_EQ (backgrounds[0]->getBounds(), editor.getLocalBounds());
    // In JUCE a higher child index is further in front, so the view lies over the dimming and
    // takes clicks first.
    EXPECT_GT (editor.getIndexOfChildComponent (&view()), editor.getIndexOfChildComponent (backgrounds[0]));
    // Black at 0.6 over the editor.
    EXPECT_EQ (widgettest::pixel (widgettest::paintComponent (*backgrounds[0]), 3, 3), 0x99000000u);

    // A click inside the view that hits none of its widgets does nothing.
    clickAt (view(), { 5.0f, 150.0f });
    EXPECT_TRUE (isOpen());

    // The open browser covers the bar: a click on its arrow steps nowhere.
    select (0, 0);
    // The bar's right arrow is at (1005, 16) in the editor: 739 + 266. The open view covers x 702
    // to 1023 from y 5 down, so hit-testing finds the view.
    clickNext();
    EXPECT_TRUE (isOpen());
    EXPECT_EQ (library->getCurrentPreset().index, 0);
    EXPECT_TRUE (provider.received.empty());

    closeBrowser();
    EXPECT_FALSE (isOpen());
    EXPECT_TRUE (childrenOf<PresetManagerView::Background> (editor).empty());

    openBrowser();
    EXPECT_TRUE (isOpen());
    closeBrowser();
    EXPECT_FALSE (isOpen());
}

TEST_F (PresetManagerViewBehaviour, StartsWithAnInvalidCurrentPresetShownAsSuch)
{
    buildLibrary (false); // "missing preset" after the scan: not valid, category 0

    // Before the first refresh the category list already marks row 0, but no presets are filled
    // in.
    EXPECT_TRUE (rows (presetList()).empty()) << "no category shown yet";
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 0 }));
    EXPECT_TRUE (barShows ("missing preset", false, false, false));
    EXPECT_TRUE (panelSaveActive (false));

    controller->refresh();
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_TRUE (highlighted (presetList()).empty());
}

//==============================================================================
// Browsing

TEST_F (PresetManagerViewBehaviour, ACategoryClickShowsItsPresetsWithoutLoadingAny)
{
    buildLibrary();
    select (0, 1); // Keys / Warm
    openBrowser();

    clickRow (categoryList(), 2);
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 2 }));
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_TRUE (highlighted (presetList()).empty()) << "the current preset is not in this category";
    EXPECT_TRUE (provider.received.empty());
    EXPECT_TRUE (barShows ("Warm", true, true, true));

    // Back in Warm's category the highlight returns to row 1: browsing changed neither the current
    // preset nor what is loaded.
    clickRow (categoryList(), 0);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));
    EXPECT_TRUE (provider.received.empty());
}

TEST_F (PresetManagerViewBehaviour, APresetClickLoadsItAndMakesItCurrent)
{
    buildLibrary();
    select (0, 0);
    openBrowser();
    clickRow (categoryList(), 1); // Pads

    clickRow (presetList(), 1);
    ASSERT_EQ (provider.received.size(), 1u);
    EXPECT_EQ (lastReceived(), bodyOf (0.25f)) << "Deep's state";
    EXPECT_EQ (library->getCurrentPreset().name, "Deep");
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));
    EXPECT_TRUE (barShows ("Deep", true, true, true));
    EXPECT_TRUE (panelSaveActive (false)) << "a factory preset";

    // The highlighted row again: nothing.
    clickRow (presetList(), 1);
    EXPECT_EQ (provider.received.size(), 1u);

    clickRow (categoryList(), 2);
    clickRow (presetList(), 0);
    EXPECT_EQ (lastReceived(), bodyOf (0.30f));
    EXPECT_TRUE (panelSaveActive (true)) << "a user preset";
    EXPECT_TRUE (isOpen());
}

TEST_F (PresetManagerViewBehaviour, APresetWhoseFileHasGoneLoadsNothingAndKeepsTheCurrentOne)
{
    buildLibrary();
    select (1, 0); // Pads / Air
    openBrowser();
    // The prefix is the one addFactory gave the second preset. The row stays in the list because
    // nothing has scanned the folder since.
    ASSERT_TRUE (data.factory ("02_Pads").getChildFile ("02_Deep.vontapreset").deleteFile());

    clickRow (presetList(), 1);
    EXPECT_TRUE (provider.received.empty());
    EXPECT_EQ (library->getCurrentPreset().name, "Air");
    EXPECT_TRUE (library->getCurrentPreset().isValid);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 })) << "the highlight stays on what is loaded";
    EXPECT_TRUE (barShows ("Air", true, true, true));
}

TEST_F (PresetManagerViewBehaviour, ChoosingACategoryNeverScrollsTheCategoryList)
{
    // More categories than the list shows at once, each with more presets.
    std::vector<PresetToWrite> presets;

    for (int i = 0; i < 14; ++i)
        presets.push_back ({ "P" + juce::String (i), 0.01f * (float) i });

    for (int i = 0; i < 14; ++i)
        addFactory (juce::String::formatted ("%02d_C%d", i + 1, i), presets);

    addUser ({});
    build();
    // Starts on the last preset of the first category, so that a single step leads into the
    // second.
    ASSERT_TRUE (library->setCurrentPreset (0, 13));
    controller->refresh();
    openBrowser();

    auto scrollers = childrenOf<PMScrollableList> (view());
    // Both offsets have to be reachable: a viewport limits its position to its content, and a list
    // that fitted would stay at 0. The 15 categories and 14 presets are long enough for them.
    scrollers[0]->setViewPosition (0, 100);
    scrollers[1]->setViewPosition (0, 80);

    clickRow (categoryList(), 6);
    EXPECT_EQ (scrollers[0]->getViewPositionY(), 100);
    EXPECT_EQ (scrollers[1]->getViewPositionY(), 0) << "another category's presets start at the top";
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 6 }));

    // A step into the next category brings both lists back to their tops.
    closeBrowser();
    scrollers[1]->setViewPosition (0, 80);
    // The step starts from the current preset, 13 of category 0, and not from the category that
    // was clicked, so it leads to the first preset of category 1.
    clickNext();
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 1 }));
    EXPECT_EQ (scrollers[0]->getViewPositionY(), 0);
    EXPECT_EQ (scrollers[1]->getViewPositionY(), 0);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
}

//==============================================================================
// Stepping with the bar's arrows

TEST_F (PresetManagerViewBehaviour, StepsAcrossCategoriesInBothDirections)
{
    buildLibrary();
    select (0, 1); // Keys / Warm, the category's last

    clickNext();
    EXPECT_EQ (lastReceived(), bodyOf (0.20f)) << "Pads / Air";
    EXPECT_EQ (library->getCurrentPreset().name, "Air");
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 1 }));
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
    EXPECT_TRUE (barShows ("Air", true, true, true));

    clickNext();
    EXPECT_EQ (lastReceived(), bodyOf (0.25f));
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));

    // From Deep back to Air, then across the border to Keys, where the step lands on the last
    // preset and not the first.
    clickPrevious();
    clickPrevious();
    EXPECT_EQ (lastReceived(), bodyOf (0.15f)) << "back to Keys / Warm";
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 0 }));
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));
    EXPECT_EQ (provider.received.size(), 4u);

    // The first preset of all: the left arrow is inactive and does nothing.
    clickPrevious();
    clickPrevious();
    EXPECT_TRUE (barShows ("Soft", true, false, true));
    // Four so far plus Soft; the second click, with the arrow inactive, added none.
    EXPECT_EQ (provider.received.size(), 5u);
    EXPECT_FALSE (isOpen());
}

TEST_F (PresetManagerViewBehaviour, StepsTowardsAnEmptyCategoryReloadTheSamePreset)
{
    addFactory ("01_Keys", { { "Soft", 0.10f }, { "Warm", 0.15f } });
    addFactory ("02_Empty", {});
    addUser ({ { "Mine", 0.30f } });
    build();
    select (0, 1);

    clickNext();
    EXPECT_EQ (library->getCurrentPreset().name, "Warm");
    // The step finds nothing in the empty category and stays on Warm, whose file is loaded again;
    // Mine, one category further, is not reached.
    ASSERT_EQ (provider.received.size(), 1u);
    EXPECT_EQ (lastReceived(), bodyOf (0.15f));
    EXPECT_TRUE (barShows ("Warm", true, true, true));
}

TEST_F (PresetManagerViewBehaviour, AStepOntoAVanishedFileLeavesNoValidPresetToSaveOver)
{
    buildLibrary();
    select (2, 0); // User Presets / Mine
    ASSERT_TRUE (data.user().getChildFile ("Other.vontapreset").deleteFile());

    // Unlike a click on a vanished preset's row, which leaves the current one in place, a step
    // makes the missing preset current and marks it not valid.
    clickNext();
    EXPECT_TRUE (provider.received.empty());
    EXPECT_FALSE (library->getCurrentPreset().isValid);
    EXPECT_TRUE (barShows ("Other", false, false, false));
    EXPECT_TRUE (panelSaveActive (false));
    EXPECT_TRUE (highlighted (presetList()).empty());

    // Save would have written Mine's parameters as "Other".
    openBrowser();
    clickSave();
    EXPECT_FALSE (data.user().getChildFile ("Other.vontapreset").exists());
    EXPECT_EQ (provider.stateRequests, 0);
}

//==============================================================================
// Saving

TEST_F (PresetManagerViewBehaviour, SaveAsWritesANewUserPresetAndShowsIt)
{
    buildLibrary();
    select (0, 0); // Keys / Soft
    openBrowser();
    // This is the state clickSaveAs() takes on the next line; changing provider.state later must
    // not reach the file.
    provider.state = makeState (0.6f);
    clickSaveAs();
    ASSERT_NE (saveAsBox(), nullptr);
    EXPECT_EQ (nameField().getText(), "Soft");

    typeName ("Bright");
    const auto buttons = saveAsButtons();
    EXPECT_TRUE (buttons.saveShown && buttons.saveActive && ! buttons.overwriteShown);

    // What is saved is the state taken when the box opened.
    provider.state = makeState (0.9f);
    clickSaveAsConfirm();
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_TRUE (isOpen());
    EXPECT_EQ (readFile (data.user().getChildFile ("Bright.vontapreset")), withHeader (makeState (0.6f)));

    const auto current = library->getCurrentPreset();
    EXPECT_TRUE (current.isValid && current.isUserPreset);
    EXPECT_EQ (current.name, "Bright");
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 2 }));
    EXPECT_EQ (rows (presetList()).size(), 3u);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 })) << "Bright, Mine, Other";
    EXPECT_TRUE (barShows ("Bright", true, true, true));
    EXPECT_TRUE (panelSaveActive (true));

    // The rebuilt list loads what it shows: the second row is Mine now.
    clickRow (presetList(), 1);
    EXPECT_EQ (lastReceived(), bodyOf (0.30f));
}

struct NameCase
{
    juce::String typed;
    bool saveShown, saveActive, overwriteShown;
};

// The longest file name the user folder's file system holds, in bytes.
long fileNameLimit (const juce::File& folder)
{
    const long limit = pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    return limit > 0 ? limit : 255;
}

juce::String nameOfLength (long characters)
{
    return juce::String::repeatedString ("n", (int) characters);
}

TEST_F (PresetManagerViewBehaviour, SaveAsOffersOverwriteForNamesThatWouldReplaceAFile)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    clickSaveAs();

    const NameCase cases[] = {
        { "Mine", false, false, true },
        { "mINE", false, false, true }, // the same file where names ignore case
        { "Mine2", true, true, false },
        { "M", true, false, false },
        { "", true, false, false },
        { "../Mine", true, false, false },
        { "a/b", true, false, false },
        { "CON", true, false, false },
        { "My..Pad", true, true, false }, // one file name, dots and all
        { "~Mine", true, true, false },
        { "..", true, true, false },
        { nameOfLength (236), true, true, false }, // a 248-byte file name
        { nameOfLength (fileNameLimit (data.user()) - 12), true, true, false },
        { nameOfLength (fileNameLimit (data.user()) - 11), true, false, false }, // its file name does not fit
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeName (c.typed);
        const auto b = saveAsButtons();
        EXPECT_EQ (b.saveShown, c.saveShown);
        EXPECT_EQ (b.saveActive, c.saveActive);
        EXPECT_EQ (b.overwriteShown, c.overwriteShown);
    }

    // Return on an unsafe name writes nothing anywhere.
    const auto before = treeSnapshot (data.root);
    typeName ("../Escaped");
    pressKey (juce::KeyPress::returnKey);
    pump();
    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_NE (saveAsBox(), nullptr);
}

// Names that are one file name in the folder save, whatever dots or "~" they
// hold, up to the longest file name the folder holds.
TEST_F (PresetManagerViewBehaviour, SaveAsWritesUnusualNamesIntoTheUserFolder)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    const auto userFile = [this] (const juce::String& name)
    {
        return juce::File (data.user().getFullPathName() + "/" + name + ".vontapreset");
    };

    const juce::String names[] = { "My..Pad", "~Tilde", "..", nameOfLength (236),
                                   nameOfLength (fileNameLimit (data.user()) - 12) };
    float first = 0.5f;
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.length());
        provider.state = makeState (first);
        clickSaveAs();
        typeName (name);
        pressKey (juce::KeyPress::returnKey);
        pump();

        EXPECT_EQ (saveAsBox(), nullptr);
        EXPECT_EQ (readFile (userFile (name)), withHeader (makeState (first)));
        EXPECT_EQ (library->getCurrentPreset().name, name);
        EXPECT_TRUE (library->getCurrentPreset().isValid);
        EXPECT_TRUE (panelSaveActive (true));
        EXPECT_TRUE (script.saveFailures.empty());

        // And Save writes it again in place.
        provider.state = makeState (first + 0.01f);
        clickSave();
        EXPECT_EQ (readFile (userFile (name)), withHeader (makeState (first + 0.01f)));
        first += 0.05f;
    }
    EXPECT_EQ (entryNames (data.user()).size(), 2 + (int) std::size (names));
}

// A user preset on disk can carry a name that a save cannot write (made by hand
// on a system that allows it): Save is inactive for it, never a silent no-op.
TEST_F (PresetManagerViewBehaviour, SaveIsInactiveForAListedPresetWhoseNameCannotBeSaved)
{
    addUser ({ { "Bad:Name", 0.30f }, { "Fine", 0.35f } });
    build();
    select (0, 0);
    openBrowser();
    ASSERT_EQ (library->getCurrentPreset().name, "Bad:Name");
    EXPECT_TRUE (panelSaveActive (false));

    const auto before = treeSnapshot (data.root);
    clickSave();
    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_EQ (provider.stateRequests, 0);

    clickRow (presetList(), 1);
    EXPECT_TRUE (panelSaveActive (true));
}

// Files and factory folders of odd names, as a preset archive from another
// system leaves them: the browser shows, loads and saves everything beside them
// and never shows or touches one that is not text.
class PresetManagerViewOddNames : public PresetManagerViewBehaviour, public ::testing::WithParamInterface<OddName>
{
};

TEST_P (PresetManagerViewOddNames, ShowLoadAndSaveBesideThem)
{
    const auto& odd = GetParam();
    const auto shown = juce::String::fromUTF8 (odd.isText ? odd.bytes.c_str() : "");
    addFactory ("01_Keys", { { "Soft", 0.10f } });
    writeRawNamedFile (data.factory(), "02_" + odd.bytes + "/01_Pad.vontapreset", makePresetFile (0.20f));
    addUser ({ { "Valid", 0.30f } });
    writeRawNamedFile (data.user(), odd.bytes + ".vontapreset", makePresetFile (0.35f));
    const auto before = treeSnapshot (data.root);
    build();
    openBrowser();
    widgettest::paintComponent (editor);

    // Every category shows its presets; the odd folder is one only when text.
    const size_t categories = odd.isText ? 3 : 2;
    ASSERT_EQ (rows (categoryList()).size(), categories);
    for (size_t i = 0; i < categories; ++i)
    {
        clickRow (categoryList(), (int) i);
        const bool isUser = i == categories - 1;
        EXPECT_EQ (rows (presetList()).size(), isUser && odd.isText ? 2u : 1u);
        widgettest::paintComponent (view());
    }
    EXPECT_TRUE (provider.received.empty());

    // The preset beside the odd one loads, and saves under a new name and in place.
    const int valid = library->findPresetByName ("Valid", 2).index;
    clickRow (presetList(), valid);
    EXPECT_EQ (lastReceived(), bodyOf (0.30f));
    provider.state = makeState (0.6f);
    clickSaveAs();
    ASSERT_NE (saveAsBox(), nullptr);
    EXPECT_EQ (nameField().getText(), "Valid");
    typeName ("Valid 2");
    clickSaveAsConfirm();
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_EQ (readFile (data.user().getChildFile ("Valid 2.vontapreset")), withHeader (makeState (0.6f)));
    provider.state = makeState (0.65f);
    clickSave();
    EXPECT_EQ (readFile (data.user().getChildFile ("Valid 2.vontapreset")), withHeader (makeState (0.65f)));
    EXPECT_TRUE (script.saveFailures.empty());

    if (odd.isText)
    {
        // Listed, loaded, offered for saving and saved like any other name.
        clickRow (presetList(), library->findPresetByName (shown, 2).index);
        EXPECT_EQ (lastReceived(), bodyOf (0.35f));
        clickSaveAs();
        EXPECT_EQ (nameField().getText(), shown);
        clickSaveAsCancel();
        provider.state = makeState (0.7f);
        clickSave();
        EXPECT_EQ (readFile (data.user().getChildFile (shown + ".vontapreset")), withHeader (makeState (0.7f)));
        return;
    }

    // Nothing but the saved preset has changed on disk.
    auto after = treeSnapshot (data.root);
    after.strings.removeIf ([] (const juce::String& line) { return line.contains ("Valid 2.vontapreset"); });
    EXPECT_EQ (after, before);
}

INSTANTIATE_TEST_SUITE_P (Names, PresetManagerViewOddNames, ::testing::ValuesIn (oddNames),
                          [] (const auto& info) { return "Case" + std::to_string (info.index); });

// The list is as old as its last scan; the folder is what a save would change.
TEST_F (PresetManagerViewBehaviour, SaveAsNeverReplacesAFileThatAppearedSinceTheBrowserOpened)
{
    buildLibrary();
    select (2, 0);
    openBrowser();

    // Another instance saves "Newcomer" while this browser is open.
    writePreset (data.user(), { "Newcomer", 0.45f });
    provider.state = makeState (0.9f);
    clickSaveAs();
    typeName ("Newcomer");
    EXPECT_TRUE (saveAsButtons().overwriteShown);
    typeName ("newcomer");
    EXPECT_TRUE (saveAsButtons().overwriteShown) << "the folder's names ignore case, as the save does";

    // Here it appears between typing and Return: Return saves nothing, and the
    // box now asks with Overwrite.
    typeName ("Latecomer");
    ASSERT_TRUE (saveAsButtons().saveActive);
    writePreset (data.user(), { "Latecomer", 0.55f });
    pressKey (juce::KeyPress::returnKey);
    pump();
    ASSERT_NE (saveAsBox(), nullptr);
    EXPECT_TRUE (saveAsButtons().overwriteShown);
    EXPECT_EQ (readFile (data.user().getChildFile ("Latecomer.vontapreset")), makePresetFile (0.55f));

    // The same for a click on Save.
    typeName ("Third");
    writePreset (data.user(), { "THIRD", 0.65f });
    clickSaveAsConfirm();
    ASSERT_NE (saveAsBox(), nullptr);
    EXPECT_TRUE (saveAsButtons().overwriteShown);
    EXPECT_EQ (readFile (data.user().getChildFile ("THIRD.vontapreset")), makePresetFile (0.65f));

    // Asked, the user replaces it.
    clickSaveAsConfirm();
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_EQ (readFile (data.user().getChildFile ("Third.vontapreset")), withHeader (makeState (0.9f)));
    EXPECT_FALSE (data.user().getChildFile ("THIRD.vontapreset").exists());
}

// A save that writes nothing says so; the save-as box stays with its name and
// state, so nothing the user made is dropped.
TEST_F (PresetManagerViewBehaviour, AFailedSaveIsReportedAndLosesNothing)
{
    buildLibrary();
    select (2, 1); // Other
    openBrowser();
    provider.state = makeState (0.7f);

    {
        ScopedFileSizeLimit full (0);
        clickSaveAs();
        typeName ("Bright");
        clickSaveAsConfirm();
    }

    EXPECT_EQ (script.saveFailures, (std::vector<juce::String> { "Bright" }));
    ASSERT_NE (saveAsBox(), nullptr);
    EXPECT_EQ (nameField().getText(), "Bright");
    EXPECT_FALSE (data.user().getChildFile ("Bright.vontapreset").exists());
    EXPECT_EQ (entryNames (data.user()), juce::StringArray ({ "Mine.vontapreset", "Other.vontapreset" }));

    // Once the disk takes it, the same box saves the state it was opened with.
    provider.state = makeState (0.1f);
    clickSaveAsConfirm();
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_EQ (readFile (data.user().getChildFile ("Bright.vontapreset")), withHeader (makeState (0.7f)));
    EXPECT_EQ (script.saveFailures.size(), 1u);

    // Save in place: reported, and the old file stays whole.
    select (2, 2); // Bright, Mine, Other
    {
        ScopedFileSizeLimit full (0);
        clickSave();
    }
    EXPECT_EQ (script.saveFailures, (std::vector<juce::String> { "Bright", "Other" }));
    EXPECT_EQ (readFile (data.user().getChildFile ("Other.vontapreset")), makePresetFile (0.35f));
}

TEST_F (PresetManagerViewBehaviour, OverwriteReplacesThePresetWhoseNameDiffersOnlyInCase)
{
    buildLibrary();
    select (2, 1); // Other
    openBrowser();
    provider.state = makeState (0.7f);
    clickSaveAs();
    typeName ("mine");
    ASSERT_TRUE (saveAsButtons().overwriteShown);
    clickSaveAsConfirm();
    EXPECT_EQ (saveAsBox(), nullptr);

    // One file remains for the two spellings, under the one typed last. In this list capitals sort
    // before small letters, while the browser's list ignores case and puts mine before Other, at
    // row 0.
    EXPECT_EQ (entryNames (data.user()), juce::StringArray ({ "Other.vontapreset", "mine.vontapreset" }));
    EXPECT_EQ (readFile (data.user().getChildFile ("mine.vontapreset")), withHeader (makeState (0.7f)));
    EXPECT_EQ (library->getCurrentPreset().name, "mine");
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
}

TEST_F (PresetManagerViewBehaviour, ReturnSavesOnceAndKeysAfterTheBoxHasClosedDoNothing)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    clickSaveAs();
    typeName ("Keyed");

    // Two Returns and an Escape queued before any arrives: the first saves and
    // closes the box, the others find it closed.
    pressKey (juce::KeyPress::returnKey);
    // pressKey() looks the name field up each time, which works because the box stays until the
    // queued keys are handled in pump().
    pressKey (juce::KeyPress::returnKey);
    pressKey (juce::KeyPress::escapeKey);
    pump (80);

    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_TRUE (isOpen());
    // The one request was made when the box opened; neither Return asks again.
    EXPECT_EQ (provider.stateRequests, 1);
    EXPECT_EQ (readFile (data.user().getChildFile ("Keyed.vontapreset")), withHeader (provider.state));
    EXPECT_EQ (entryNames (data.user()).size(), 3);
    EXPECT_EQ (library->getCurrentPreset().name, "Keyed");

    // Escape closes the box without saving; a late Return then saves nothing.
    clickSaveAs();
    typeName ("Later");
    pressKey (juce::KeyPress::escapeKey);
    pressKey (juce::KeyPress::returnKey);
    pump (80);
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_FALSE (data.user().getChildFile ("Later.vontapreset").exists());
}

TEST_F (PresetManagerViewBehaviour, ClosingTheBrowserDropsTheSaveAsBoxAndItsState)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    clickSaveAs();
    typeName ("Dropped");

    closeBrowser();
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (saveAsBox(), nullptr);

    openBrowser();
    EXPECT_EQ (saveAsBox(), nullptr);
    EXPECT_FALSE (data.user().getChildFile ("Dropped.vontapreset").exists());

    // A fresh box takes a fresh state.
    clickSaveAs();
    typeName ("Taken");
    clickSaveAsConfirm();
    // One request for each box that was opened, the dropped one included.
    EXPECT_EQ (provider.stateRequests, 2);
    EXPECT_TRUE (data.user().getChildFile ("Taken.vontapreset").existsAsFile());
}

TEST_F (PresetManagerViewBehaviour, SaveWritesTheCurrentUserPresetInPlace)
{
    buildLibrary();
    select (2, 1); // Other
    openBrowser();

    provider.state = makeState (0.8f);
    clickSave();
    EXPECT_EQ (readFile (data.user().getChildFile ("Other.vontapreset")), withHeader (makeState (0.8f)));
    EXPECT_EQ (library->getCurrentPreset().name, "Other");
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));

    // A factory preset cannot be saved over.
    select (0, 0);
    const auto before = treeSnapshot (data.root);
    clickSave();
    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_EQ (provider.stateRequests, 1);
}

TEST_F (PresetManagerViewBehaviour, SaveShowsPresetsThatAppearedOnDiskSinceTheLastScan)
{
    buildLibrary();
    select (2, 1); // Other, at index 1
    openBrowser();

    // Another file sorts in front; the save's rescan moves Other to index 2.
    writePreset (data.user(), { "Aardvark", 0.40f });
    clickSave();
    EXPECT_EQ (rows (presetList()).size(), 3u);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 2 }));

    // Aardvark was not in the list when the browser opened; loading 0.40 from row 0 shows that
    // rows and library were renumbered together.
    clickRow (presetList(), 0);
    EXPECT_EQ (lastReceived(), bodyOf (0.40f));
}

//==============================================================================
// Deleting

TEST_F (PresetManagerViewBehaviour, DeleteAsksFirstAndThenRemovesThePreset)
{
    buildLibrary();
    select (2, 1); // Other
    openBrowser();

    clickTrash (1);
    ASSERT_NE (dialogue(), nullptr);
    auto labels = childrenOf<juce::Label> (*dialogue());
    ASSERT_EQ (labels.size(), 2u);
    EXPECT_EQ (labels[0]->getText(), "Delete preset?");
    EXPECT_EQ (labels[1]->getText(), "Other");

    // The dialogue covers the lists: a row below it cannot be clicked.
    clickRow (presetList(), 0);
    EXPECT_TRUE (provider.received.empty());

    clickDialogueCancel();
    EXPECT_EQ (dialogue(), nullptr);
    EXPECT_TRUE (data.user().getChildFile ("Other.vontapreset").existsAsFile());

    clickTrash (1);
    clickDialogueDelete();
    EXPECT_EQ (dialogue(), nullptr);
    EXPECT_TRUE (isOpen());
    EXPECT_FALSE (data.user().getChildFile ("Other.vontapreset").exists());
    EXPECT_EQ (rows (presetList()).size(), 1u);

    // The deleted preset was current: its name stays, shown as not valid.
    EXPECT_FALSE (library->getCurrentPreset().isValid);
    EXPECT_TRUE (barShows ("Other", false, false, false));
    EXPECT_TRUE (panelSaveActive (false));
    EXPECT_TRUE (highlighted (presetList()).empty());
}

TEST_F (PresetManagerViewBehaviour, AfterADeleteEachRowDeletesThePresetItShows)
{
    addFactory ("01_Keys", { { "Soft", 0.10f } });
    addUser ({ { "A", 0.30f }, { "B", 0.35f }, { "C", 0.40f } });
    build();
    select (1, 2); // C
    openBrowser();

    // A is not the current preset. Deleting it moves C from index 2 to 1, and the current preset
    // has to move with it.
    clickTrash (0);
    clickDialogueDelete();
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_EQ (library->getCurrentPreset().name, "C");
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 1 }));

    clickTrash (0);
    auto labels = childrenOf<juce::Label> (*dialogue());
    // Row 0 showed A before and shows B now; a row that still stood for A would put the wrong name
    // here.
    EXPECT_EQ (labels.at (1)->getText(), "B");
    clickDialogueDelete();
    EXPECT_EQ (entryNames (data.user()), juce::StringArray ({ "C.vontapreset" }));
}

TEST_F (PresetManagerViewBehaviour, ARefusedDeleteOfTheCurrentPresetShowsItAsNotValid)
{
    buildLibrary();
    select (2, 0); // Mine
    openBrowser();

    // Something that cannot be deleted has taken the file's place since the scan.
    const auto file = data.user().getChildFile ("Mine.vontapreset");
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("inside").create().wasOk());

    clickTrash (0);
    clickDialogueDelete();
    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_FALSE (library->getCurrentPreset().isValid);
    EXPECT_TRUE (barShows ("Mine", false, false, false));
    EXPECT_TRUE (panelSaveActive (false));
    // Not valid, so no row is highlighted, and its row loads it again once its
    // file is back (a highlighted row would ignore the click).
    EXPECT_TRUE (highlighted (presetList()).empty());

    ASSERT_TRUE (file.deleteRecursively());
    writePreset (data.user(), { "Mine", 0.33f });
    clickRow (presetList(), 0);
    EXPECT_EQ (lastReceived(), bodyOf (0.33f));
    EXPECT_TRUE (library->getCurrentPreset().isValid);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
}

TEST_F (PresetManagerViewBehaviour, ClosingTheBrowserDropsTheDialogue)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    clickTrash (0);
    ASSERT_NE (dialogue(), nullptr);

    closeBrowser();
    openBrowser();
    EXPECT_EQ (dialogue(), nullptr);
    EXPECT_TRUE (data.user().getChildFile ("Mine.vontapreset").existsAsFile());
}

//==============================================================================
// Lifetime

TEST_F (PresetManagerViewBehaviour, CanBeDestroyedWhileOpenWithABoxShown)
{
    buildLibrary();
    select (2, 0);
    openBrowser();
    clickSaveAs();
    typeName ("Pending");
    // The driver works on the editor and goes first, the same order as in TearDown(), whose later
    // resets then find empty pointers.
    driver.reset();

    controller.reset();
    // The editor is a member of the fixture and outlives the controller, so the view, the dimming
    // and the bar must each have been removed from it.
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}
} // namespace
} // namespace browsertest
