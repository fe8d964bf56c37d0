/*
 * Each test lays out preset folders on disk, then makes a library over them and checks what it
 * lists, selects, loads or saves. The order matters: the library reads the folders when it is
 * made, and later changes on disk show up only through a scan or a save. Expected lists are joined
 * into one text, so they check the order as well as the names. The three ways to select fail
 * differently: by index or by hashes a failure leaves the current preset alone, while by names it
 * makes the current preset invalid and gives it the name asked for.
 */
#include "PresetTestSupport.h"

using namespace PresetTestSupport;

namespace
{
    class PresetLibraryTest : public LibraryTest
    {
    protected:
        // The folder name is taken as it stands on disk, number prefix included; the prefix goes
        // only when the library makes a display name, so "01_Keys" is listed as "Keys".
        void addFactory (const juce::String& folder, std::initializer_list<const char*> files)
        {
            // Created on its own rather than through the files, so that an empty list still leaves
            // a folder behind. CategoriesFollowTheFolders needs that for its categories without
            // presets.
            data.factory (folder).createDirectory();

            for (auto* file : files)
                writeFile (data.factory (folder).getChildFile (file), makePresetFile());
        }

        // User files carry no number prefix, because user presets show their whole name without
        // the extension.
        void addUser (std::initializer_list<const char*> files)
        {
            data.user().createDirectory();

            for (auto* file : files)
                writeFile (data.user().getChildFile (file), makePresetFile());
        }
    };
}

//==============================================================================
// Display names

TEST (PresetDisplayName, PrefixAndLastExtensionAreHidden)
{
    // With keepWhole false, as for factory names, everything up to the first underscore and from
    // the last dot on is cut: "03_Mr. Jones.vontapreset" gives "Mr. Jones", and
    // "01_Soft_Pad.vontapreset" keeps its second underscore. No underscore at all gives "Unknown
    // name", but an underscore with nothing behind it gives an empty name. With keepWhole true, as
    // for user presets, only the last extension goes.
    struct Case { const char* name; bool keepWhole; const char* shown; };
    const Case cases[] = {
        { "01_Soft.vontapreset", false, "Soft" },
        { "01_Soft_Pad.vontapreset", false, "Soft_Pad" },
        { "03_Mr. Jones.vontapreset", false, "Mr. Jones" },
        { "Soft.vontapreset", false, "Unknown name" },
        { "01_Keys", false, "Keys" },
        { "Keys", false, "Unknown name" },
        { "_Keys", false, "Keys" },
        { "01_", false, "" },
        { "", false, "Unknown name" },
        { "My_Pad.vontapreset", true, "My_Pad" },
        { "Mk.II.vontapreset", true, "Mk.II" },
        { ".vontapreset", true, "" },
        { "Pad", true, "Pad" },
        { "Warm.Keys.vontapreset", true, "Warm.Keys" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetLibrary::makeDisplayName (c.name, c.keepWhole), c.shown) << c.name << " " << c.keepWhole;
}

//==============================================================================
// Scanning

TEST_F (PresetLibraryTest, WithoutFoldersOnlyTheEmptyUserCategory)
{
    const auto library = makeLibrary();
    const auto categories = library->getCategories();
    ASSERT_EQ (categories.size(), 1);
    EXPECT_TRUE (categories[0].isUserCategory);
    EXPECT_EQ (categories[0].displayName, "User Presets");
    EXPECT_EQ (categories[0].folderName, "User Presets");
    // The user category comes after the factory ones, so with none of those it has index 0. Its
    // index depends on the folders found, which is why other tests ask getUserCategoryIndex for
    // it.
    EXPECT_EQ (categories[0].index, 0);
    EXPECT_TRUE (categories[0].presets.isEmpty());

    // Before any selection there is still an entry to read, a placeholder with a name of its own.
    // Whether a preset is selected is told by isValid, not by the name.
    EXPECT_FALSE (library->getCurrentPreset().isValid);
    EXPECT_EQ (library->getCurrentPreset().name, "missing preset");
}

TEST_F (PresetLibraryTest, CategoriesFollowTheFolders)
{
    // The folders are made out of order, so the expected list can only come from the library's own
    // sorting.
    addFactory ("02_Pads", { "01_Warm.vontapreset" });
    addFactory ("01_Keys", { "02_B.vontapreset", "01_A.vontapreset" });
    addFactory ("10_Bass", {});
    addFactory ("Loose", {});
    addFactory ("3_Keys", { "01_C.vontapreset" });
    addFactory (".05_Hidden", {});
    // A plain file whose name looks like a category folder's: it must not add an eighth category
    // to the list below.
    writeFile (data.factory().getChildFile ("04_NotAFolder"), makePresetFile());
    addUser ({ "Mine.vontapreset" });

    const auto library = makeLibrary();
    expectConsistent (*library);

    // Ordered by folder name ("10_" before "3_"); hidden, empty and unprefixed
    // folders are categories too; display names may repeat.
    EXPECT_EQ (categoryNames (*library).joinIntoString ("|"), "Hidden|Keys|Pads|Bass|Keys|Unknown name|User Presets");

    const auto categories = library->getCategories();
    // Index 0 is ".05_Hidden", since a dot sorts before the digits. The two categories shown as
    // "Keys" are therefore 1 ("01_Keys") and 4 ("3_Keys"), told apart by folder name and contents.
    EXPECT_EQ (categories[1].folderName, "01_Keys");
    EXPECT_EQ (presetNames (categories[1]).joinIntoString ("|"), "A|B");
    EXPECT_EQ (presetNames (categories[4]).joinIntoString ("|"), "C");
    EXPECT_TRUE (categories[3].presets.isEmpty());

    const auto& b = categories[1].presets[1];
    // The path keeps the name as it is on disk, with prefix and extension, though the entry's
    // display name is just "B".
    EXPECT_EQ (b.filePath, data.factory ("01_Keys").getChildFile ("02_B.vontapreset").getFullPathName());
    EXPECT_FALSE (b.isUserPreset);

    const auto& mine = categories.getLast().presets[0];
    EXPECT_EQ (mine.name, "Mine");
    EXPECT_TRUE (mine.isUserPreset);
    // Six factory categories take 0 to 5, so the user category and its entries carry 6.
    EXPECT_EQ (mine.categoryIndex, 6);
}

TEST_F (PresetLibraryTest, OnlyAcceptableFilesWithTheExtensionAreListed)
{
    addUser ({ "b.vontapreset", "c.vontapreset", "My.Pad.vontapreset", "notes.txt", "Pad 2.vontapreset", "Pad.vontapreset" });
    writeFile (data.user().getChildFile ("a.vontapreset"), makeState()); // refused: a state without header

    const auto library = makeLibrary();
    expectConsistent (*library);

    // User presets keep their names whole; the refused file takes no index.
    const auto user = library->getCategories().getLast();
    // The order ignores case, which puts "b" and "c" before "My.Pad", and it compares file names
    // with their extension: "Pad 2.vontapreset" comes before "Pad.vontapreset" because a space
    // sorts before a dot.
    EXPECT_EQ (presetNames (user).joinIntoString ("|"), "b|c|My.Pad|Pad 2|Pad");
    // The refused "a.vontapreset" would sort first, so index 0 for "b" shows that files are
    // refused before indices are given out.
    EXPECT_EQ (user.presets[0].index, 0);
}

// The processor destroys the texts it builds the library from before it deletes
// the library: the library must not lean on them.
TEST_F (PresetLibraryTest, OutlivesTheTextsItWasBuiltFrom)
{
    addUser ({ "b.vontapreset" });
    auto extensionText = std::make_unique<juce::String> (juce::String ("vonta") + "preset");
    auto groupText = std::make_unique<juce::String> (juce::String ("group.") + "vellmarck.vonta");
    auto library = std::make_unique<PresetLibrary> (*extensionText, legacySize, *groupText);
    // From here on a library that had kept a reference to either text would read freed memory in
    // the scan and the save below.
    extensionText.reset();
    groupText.reset();

    // A rescan lists by the extension, a save names its file by it.
    ASSERT_TRUE (library->scanCategory (library->getUserCategoryIndex()));
    auto state = makeState();
    ASSERT_TRUE (library->savePreset (state, "Saved", library->getUserCategoryIndex()));
    EXPECT_TRUE (data.user().getChildFile ("Saved.vontapreset").existsAsFile());
    // The save puts the new preset into the list itself: scanCategory is not called again before
    // this check.
    EXPECT_EQ (presetNames (library->getCategories().getLast()).joinIntoString ("|"), "b|Saved");
    // Destroyed here explicitly, so that the destructor too runs with both texts gone.
    library.reset();
}

TEST_F (PresetLibraryTest, NamesEqualButForCaseAreListedInAFixedOrder)
{
    // Three separate files only where the file system tells case apart. Ignoring case they are
    // equal, so a second comparison that counts case has to settle the order, capitals first;
    // without it the order could follow the directory listing.
    addUser ({ "soft.vontapreset", "Soft.vontapreset", "SOFT.vontapreset" });
    const auto library = makeLibrary();
    EXPECT_EQ (presetNames (library->getCategories().getLast()).joinIntoString ("|"), "SOFT|Soft|soft");
}

TEST_F (PresetLibraryTest, RescanningACategory)
{
    addFactory ("01_Keys", { "01_A.vontapreset" });
    const auto library = makeLibrary();

    // One factory category and the user category make 0 and 1 the valid indices; these two lie
    // just outside on either side.
    for (int index : { -1, 2 })
        EXPECT_FALSE (library->scanCategory (index));

    // New files show up only when the category is scanned again.
    writeFile (data.factory ("01_Keys").getChildFile ("02_B.vontapreset"), makePresetFile());
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "A");
    EXPECT_TRUE (library->scanCategory (0));
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "A|B");

    // A vanished folder leaves the old entries.
    data.factory ("01_Keys").deleteRecursively();
    // False means that the list was left as it stood, not that it was emptied, so indices handed
    // out earlier still find their entries.
    EXPECT_FALSE (library->scanCategory (0));
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "A|B");
}

TEST_F (PresetLibraryTest, FullRescanForgetsTheCurrentPreset)
{
    addFactory ("01_Keys", { "01_A.vontapreset" });
    const auto library = makeLibrary();
    ASSERT_TRUE (library->setCurrentPreset (0, 0));

    library->rescan();
    const auto current = library->getCurrentPreset();
    // Only the validity and the name are reset. The path below still points to the preset chosen
    // before, so a filled path does not mean that a preset is selected.
    EXPECT_FALSE (current.isValid);
    EXPECT_EQ (current.name, "missing preset");
    EXPECT_EQ (current.filePath, data.factory ("01_Keys").getChildFile ("01_A.vontapreset").getFullPathName());
    // One factory category and the user category: the rescan replaces the old list instead of
    // adding to it, which would give four.
    EXPECT_EQ (library->getCategories().size(), 2);
}

// Files and factory folders of odd names, each beside a preset of an ordinary
// name: the scan, a selection, a save over a listed preset and a save under a
// new name (both of which look up the folder's names ignoring case) never make
// a juce::String of a name that is not text, never list it, and never touch it
// on disk; everything else lists, loads and saves as ever.
class PresetLibraryOddNames : public PresetLibraryTest, public ::testing::WithParamInterface<OddName>
{
};

TEST_P (PresetLibraryOddNames, ScanSelectAndSaveBesideThem)
{
    const auto& odd = GetParam();
    addFactory ("01_Keys", { "01_Soft.vontapreset" });
    // Written by its raw bytes, because a juce::File takes its path as a juce::String and this
    // name may not be text. The "02_" prefix places the odd category between "Keys" and the user
    // category.
    writeRawNamedFile (data.factory(), "02_" + odd.bytes + "/01_Pad.vontapreset", makePresetFile (0.4f));
    addUser ({ "Valid.vontapreset" });
    writeRawNamedFile (data.user(), odd.bytes + ".vontapreset", makePresetFile (0.3f));
    // Taken before the library exists, so that anything the scan itself changes on disk shows up
    // in the comparison further down.
    const auto oddFiles = treeSnapshot (data.root);

    const auto library = makeLibrary();
    expectConsistent (*library);
    // The bytes are decoded only when they are text, so the test itself never makes a juce::String
    // from malformed ones either.
    const auto shown = juce::String::fromUTF8 (odd.isText ? odd.bytes.c_str() : "");
    const auto expectedCategories = odd.isText ? juce::StringArray (juce::String ("Keys"), shown, "User Presets")
                                               : juce::StringArray ("Keys", "User Presets");
    EXPECT_EQ (categoryNames (*library), expectedCategories);

    // The index is 2 when the odd folder is listed and 1 when it is left out, so it has to be
    // asked for.
    const int user = library->getUserCategoryIndex();
    const auto userPresets = presetNames (library->getCategories()[user]);
    EXPECT_EQ (userPresets.size(), odd.isText ? 2 : 1) << userPresets.joinIntoString ("|");
    EXPECT_TRUE (userPresets.contains ("Valid", false));
    EXPECT_EQ (userPresets.contains (shown, false), odd.isText);

    for (const auto& category : library->getCategories())
    {
        EXPECT_TRUE (PlatformFiles::isValidText (category.folderName.toRawUTF8()));

        for (const auto& entry : category.presets)
            EXPECT_TRUE (PlatformFiles::isValidText (entry.filePath.toRawUTF8()));
    }

    // The ordinary presets beside the odd names load.
    ASSERT_TRUE (library->setCurrentPresetByName ("Keys", "Soft"));
    // The file was written with a header, yet the load is compared with the bare state:
    // loadPresetData hands out the body alone.
    EXPECT_EQ (*library->loadPresetData (0, 0), makeState());
    ASSERT_TRUE (library->setCurrentPresetByName ("User Presets", "Valid"));
    const auto valid = library->getCurrentPreset();
    // The index comes from the selection, since a listed odd name may sort before "Valid" and push
    // it to 1.
    EXPECT_EQ (*library->loadPresetData (user, valid.index), makeState());

    // Save over it, and under a new name.
    auto over = makeState (0.6f);
    EXPECT_TRUE (library->savePreset (over, "Valid", user));
    // On disk the saved preset is the header followed by the state, the counterpart of the load
    // above.
    EXPECT_EQ (readFile (data.user().getChildFile ("Valid.vontapreset")), withHeader (makeState (0.6f)));
    EXPECT_FALSE (library->userPresetFileExists ("Next"));
    auto next = makeState (0.7f);
    EXPECT_TRUE (library->savePreset (next, "Next", user));
    EXPECT_EQ (library->getCurrentPreset().name, "Next");
    // The count was taken before both saves. One more entry means that saving over "Valid"
    // replaced its entry and only "Next" added one.
    EXPECT_EQ (presetNames (library->getCategories()[user]).size(), userPresets.size() + 1);

    // The odd names' files and folders are all as they were.
    auto after = treeSnapshot (data.root);
    auto before = oddFiles;
    for (auto* saved : { "User Presets/Valid.vontapreset", "User Presets/Next.vontapreset" })
    {
        // "Valid" is in both snapshots but was overwritten, and "Next" exists only in the later
        // one. Lines naming either are dropped from both sides, so that everything left has to
        // match exactly.
        const auto isSaved = [saved] (const juce::String& line) { return line.contains (saved); };
        after.strings.removeIf (isSaved);
        before.strings.removeIf (isSaved);
    }
    EXPECT_EQ (after, before);

    // A listed odd name that is text saves as any other name.
    if (odd.isText)
    {
        auto state = makeState (0.8f);
        // This overwrites the odd file itself, so it has to come after the snapshots are compared.
        EXPECT_TRUE (library->savePreset (state, shown, user));
        EXPECT_EQ (readFile (data.user().getChildFile (shown + ".vontapreset")), withHeader (makeState (0.8f)));
    }
}

// The cases are named by position, "Case0" and so on, because GoogleTest allows only letters,
// digits and underscores in such names, which the odd bytes would break.
INSTANTIATE_TEST_SUITE_P (Names, PresetLibraryOddNames, ::testing::ValuesIn (oddNames),
                          [] (const auto& info) { return "Case" + std::to_string (info.index); });

//==============================================================================
// Selecting

TEST_F (PresetLibraryTest, SelectingByIndex)
{
    addFactory ("01_Keys", { "01_A.vontapreset", "02_B.vontapreset" });
    const auto library = makeLibrary();

    ASSERT_TRUE (library->setCurrentPreset (0, 1));
    const auto chosen = library->getCurrentPreset();
    EXPECT_TRUE (chosen.isValid);
    EXPECT_EQ (chosen.name, "B");

    // Valid choices are category 0 with preset 0 or 1. The pairs try a category past the end, the
    // user category, which exists but is empty, a negative category, and a preset index on either
    // side of the range.
    for (auto [category, preset] : { std::pair { 2, 0 }, { 1, 0 }, { -1, 0 }, { 0, -1 }, { 0, 2 } })
    {
        SCOPED_TRACE (juce::String (category) + "/" + juce::String (preset));
        EXPECT_FALSE (library->setCurrentPreset (category, preset));
        // The whole entry is compared, so a refused choice may not change even one field of the
        // earlier one.
        EXPECT_TRUE (sameEntry (library->getCurrentPreset(), chosen));
    }
}

TEST_F (PresetLibraryTest, StartUpSelectionOfInit)
{
    {
        const auto library = makeLibrary();
        EXPECT_FALSE (library->setCurrentPresetByName ("Factory Presets", "INIT"));
        const auto current = library->getCurrentPreset();
        EXPECT_FALSE (current.isValid);
        // The failed selection still replaces the placeholder name with the one asked for. The
        // zero indices below belong to the untouched placeholder and do not point to a listed
        // preset.
        EXPECT_EQ (current.name, "INIT");
        EXPECT_EQ (current.index, 0);
        EXPECT_EQ (current.categoryIndex, 0);
        EXPECT_EQ (current.filePath, "");
    }

    // The selection goes by display names, so this folder answers to "Factory Presets" and its
    // file to "INIT".
    addFactory ("01_Factory Presets", { "01_INIT.vontapreset" });
    const auto library = makeLibrary();
    EXPECT_TRUE (library->setCurrentPresetByName ("Factory Presets", "INIT"));
    EXPECT_TRUE (library->getCurrentPreset().isValid);
}

TEST_F (PresetLibraryTest, SelectingByNames)
{
    addFactory ("01_Keys", { "01_A.vontapreset" });
    addFactory ("02_Keys", { "01_INIT.vontapreset" });
    const auto library = makeLibrary();

    // A matching category without the preset does not end the search.
    ASSERT_TRUE (library->setCurrentPresetByName ("Keys", "INIT"));
    const auto found = library->getCurrentPreset();
    EXPECT_EQ (found.categoryIndex, 1);

    // Case counts; a failure keeps indices and path and takes the asked name.
    for (auto [category, preset] : { std::pair { "Keys", "init" }, { "keys", "INIT" }, { "Pads", "A" } })
    {
        SCOPED_TRACE (juce::String (category) + "/" + preset);
        // Selected afresh in each round, so that the invalid entry checked below comes from this
        // round's failure and not from the one before.
        ASSERT_TRUE (library->setCurrentPresetByName ("Keys", "INIT"));
        EXPECT_FALSE (library->setCurrentPresetByName (category, preset));
        const auto current = library->getCurrentPreset();
        EXPECT_FALSE (current.isValid);
        EXPECT_EQ (current.name, juce::String (preset));
        // The kept indices still lead to "INIT" in the second "Keys" category while the name says
        // otherwise. After a failure by name the entry describes no single preset, and isValid has
        // to be checked before its indices are used.
        EXPECT_EQ (current.categoryIndex, found.categoryIndex);
        EXPECT_EQ (current.index, found.index);
        EXPECT_EQ (current.filePath, found.filePath);
    }
}

TEST_F (PresetLibraryTest, SelectingByHashes)
{
    addFactory ("01_Keys", { "01_A.vontapreset" });
    addFactory ("02_Keys", { "01_B.vontapreset" });
    addFactory ("03_Pads", { "01_Aa.vontapreset", "02_BB.vontapreset", "03_Soft.vontapreset" });
    addFactory ("04_Pads", { "01_Soft.vontapreset" });
    addFactory ("05_Bass", { "01_Twin.vontapreset", "02_Twin.vontapreset" });
    // The "Aa" case needs this collision. JUCE multiplies the running hash by 31 and adds the next
    // character: 65 * 31 + 97 and 66 * 31 + 66 are both 2112.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());

    // Hashes are taken of display names, without prefix or extension, so "01_Keys" and "02_Keys"
    // answer to the same category hash and the search has to look through both.
    const auto hash = [] (const char* text) { return juce::String (text).hashCode(); };
    const auto library = makeLibrary();

    // A pair of hashes selects a preset only when exactly one preset in all the matching
    // categories fits. categoryIndex is read only where found is true; the zeros in the other rows
    // are not checked.
    struct Case { const char* category; const char* preset; bool found; int categoryIndex; };
    const Case cases[] = {
        { "Keys", "A", true, 0 },
        { "Keys", "B", true, 1 },     // found in the second category of that name
        { "Pads", "Aa", false, 0 },   // "BB" has the same hash: neither is taken
        { "Pads", "Soft", false, 0 }, // in two categories of the same name
        { "Bass", "Twin", false, 0 }, // twice in one category
        { "Keys", "Soft", false, 0 },
        { "Strings", "A", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + "/" + c.preset);
        // Each case starts from a valid preset in "Bass", a category that no successful row names.
        // A success therefore has to move the selection, and a failure has to leave this entry in
        // place.
        ASSERT_TRUE (library->setCurrentPreset (4, 0));
        const auto before = library->getCurrentPreset();

        EXPECT_EQ (library->setCurrentPresetByHashes (hash (c.category), hash (c.preset)), c.found);
        const auto current = library->getCurrentPreset();

        if (c.found)
        {
            EXPECT_TRUE (current.isValid);
            EXPECT_EQ (current.name, juce::String (c.preset));
            EXPECT_EQ (current.categoryIndex, c.categoryIndex);
        }
        else
        {
            // Unlike a failed selection by names, this one keeps the earlier preset whole and
            // valid.
            EXPECT_TRUE (sameEntry (current, before));
        }
    }
}
