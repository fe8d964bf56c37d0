/*
 * Runs a PresetLibrary against a real folder tree on disk and checks stepping, lookups, deleting,
 * saving and the names a save accepts. A test builds its tree with makeTree, selects or scans
 * where it needs to, acts, then compares three views that must agree: the current preset, the
 * library's category list and the files in the folder. Refused calls are checked for what they
 * leave alone, by comparing a tree snapshot or the caller's state block before and after. The user
 * category comes after the factory ones, so its index is the number of factory sizes given to
 * makeTree.
 */
#include "PresetTestSupport.h"

#include <iterator>
#include <unistd.h>

using namespace PresetTestSupport;

namespace
{
    // Factory categories of the given sizes, then user presets U0, U1, ...
    class PresetNavigationTest : public LibraryTest
    {
    protected:
        // The files have to be in place before makeLibrary runs, because a test that writes more
        // of them afterwards must call scanCategory to have them listed. For example, ({ 2, 1 },
        // 2) gives factory categories 0 and 1 with two and one presets, and user category 2 with
        // U0 and U1.
        std::unique_ptr<PresetLibrary> makeTree (std::initializer_list<int> factorySizes, int userSize)
        {
            int folder = 0;

            for (int size : factorySizes)
            {
                ++folder;
                // Folders and files get a two-digit number that the library leaves out of preset
                // names: "01_P0.vontapreset" is listed as "P0". The fixed "0" keeps names in
                // numeric order only up to 9, as a tenth would start with "010".
                const auto category = data.factory ("0" + juce::String (folder) + "_K" + juce::String (folder));
                category.createDirectory();

                for (int i = 0; i < size; ++i)
                    writeFile (category.getChildFile ("0" + juce::String (i + 1) + "_P" + juce::String (i) + ".vontapreset"),
                               makePresetFile());
            }

            // Created even for a userSize of 0, so that an empty user category still has its
            // folder.
            data.user().createDirectory();

            for (int i = 0; i < userSize; ++i)
                writeFile (userFile ("U" + juce::String (i)), makePresetFile());

            return makeLibrary();
        }

        // Joined, not resolved: the test must not take a leading "~" for a home
        // folder, whatever the library does.
        juce::File userFile (const juce::String& name) const
        {
            return juce::File (data.user().getFullPathName() + "/" + name + ".vontapreset");
        }

        // Puts validity, name and position in one string, such as "U0@2/0" or "invalid error@0/0".
        // Preset names restart at P0 in each factory category, so the name alone would not tell
        // two presets apart.
        static juce::String where (const PresetEntry& entry)
        {
            return juce::String (entry.isValid ? "" : "invalid ") + entry.name + "@"
                 + juce::String (entry.categoryIndex) + "/" + juce::String (entry.index);
        }
    };
}

//==============================================================================
// Stepping

TEST_F (PresetNavigationTest, StepsThroughEveryCategoryBothWays)
{
    const auto library = makeTree ({ 2, 1 }, 2);
    ASSERT_TRUE (library->setCurrentPreset (0, 0));

    // The loop adds only what a step returns, so the starting preset has to be put in first.
    juce::StringArray forward { where (library->getCurrentPreset()) };

    while (library->hasNextPreset())
        forward.add (where (library->stepToNextPreset()));

    EXPECT_EQ (forward.joinIntoString (" "), "P0@0/0 P1@0/1 P0@1/0 U0@2/0 U1@2/1");
    // A step past the end returns an invalid entry named "error" and leaves the current preset
    // where it was.
    EXPECT_EQ (where (library->stepToNextPreset()), "invalid error@0/0");
    EXPECT_EQ (where (library->getCurrentPreset()), "U1@2/1");

    juce::StringArray backward;

    while (library->hasPreviousPreset())
        backward.add (where (library->stepToPreviousPreset()));

    // One entry fewer than forward: the walk starts on U1, which is not added.
    EXPECT_EQ (backward.joinIntoString (" "), "U0@2/0 P0@1/0 P1@0/1 P0@0/0");
    EXPECT_EQ (where (library->stepToPreviousPreset()), "invalid error@0/0");
    EXPECT_EQ (where (library->getCurrentPreset()), "P0@0/0");
}

TEST_F (PresetNavigationTest, OnlyUserPresets)
{
    // With no factory categories the user category is index 0, as in the deletion and saving tests
    // that pass an empty list.
    const auto library = makeTree ({}, 2);
    ASSERT_TRUE (library->setCurrentPreset (0, 0));
    EXPECT_TRUE (library->hasNextPreset());
    EXPECT_FALSE (library->hasPreviousPreset());
    EXPECT_EQ (where (library->stepToNextPreset()), "U1@0/1");
    EXPECT_FALSE (library->hasNextPreset());
    EXPECT_EQ (where (library->stepToNextPreset()), "invalid error@0/0");
    EXPECT_EQ (where (library->getCurrentPreset()), "U1@0/1");
}

TEST_F (PresetNavigationTest, StopsInFrontOfAnEmptyCategory)
{
    // K1 (two presets), K2 (none), then one user preset.
    const auto library = makeTree ({ 2, 0 }, 1);
    ASSERT_TRUE (library->setCurrentPreset (0, 1));
    EXPECT_TRUE (library->hasNextPreset()); // only the last category is looked at
    // The step does not skip K2. It returns the current entry, still valid, and not the "error"
    // entry that a step from the very last preset gives.
    EXPECT_EQ (where (library->stepToNextPreset()), "P1@0/1");

    // Backwards from the user category's first preset, K2 is in the way.
    ASSERT_TRUE (library->setCurrentPreset (2, 0));
    EXPECT_TRUE (library->hasPreviousPreset());
    EXPECT_EQ (where (library->stepToPreviousPreset()), "U0@2/0");
}

TEST_F (PresetNavigationTest, NoNextPresetBeforeAnEmptyUserCategory)
{
    // The last category, user category 2, is empty here. That decides the answer only for a preset
    // at the end of its own category, such as 1/1; from 1/0 the next preset is 1/1 and the user
    // category plays no part.
    const auto library = makeTree ({ 1, 2 }, 0);
    ASSERT_TRUE (library->setCurrentPreset (1, 1));
    EXPECT_FALSE (library->hasNextPreset());

    ASSERT_TRUE (library->setCurrentPreset (1, 0));
    EXPECT_TRUE (library->hasNextPreset());
}

TEST_F (PresetNavigationTest, NoStepsFromAnInvalidPreset)
{
    const auto library = makeTree ({ 2 }, 1);
    // No preset has this name, so the current entry becomes invalid but carries the name and
    // position 0/0. Category 0 does have a preset after 0/0, which shows that steps are refused
    // for the entry's validity and not for its position.
    library->setCurrentPresetByName ("Factory Presets", "INIT");

    EXPECT_FALSE (library->hasNextPreset());
    EXPECT_FALSE (library->hasPreviousPreset());
    EXPECT_EQ (where (library->stepToNextPreset()), "invalid error@0/0");
    EXPECT_EQ (where (library->stepToPreviousPreset()), "invalid error@0/0");
    EXPECT_EQ (where (library->getCurrentPreset()), "invalid INIT@0/0");
}

TEST_F (PresetNavigationTest, Lookups)
{
    const auto library = makeTree ({ 1 }, 0);
    writeFile (userFile ("Soft"), makePresetFile());
    // "Soft" was written after the library was built and is not listed until this scan.
    ASSERT_TRUE (library->scanCategory (1));

    EXPECT_EQ (library->getUserCategoryIndex(), 1);
    // The lookup ignores case and returns the name as the file spells it.
    EXPECT_EQ (where (library->findPresetByName ("soft", 1)), "Soft@1/0");
    EXPECT_EQ (where (library->findPresetByName ("Soft", 0)), "invalid @0/0");
    EXPECT_EQ (where (library->findPresetByName ("Soft", 2)), "invalid @0/0");

    struct Case { int category, preset; bool valid; const char* name; };
    // Besides two valid positions, these are the neighbours just outside each range: preset -1 and
    // 1 in a category of one, and categories -1 and 2 where there are two.
    const Case cases[] = { { 1, 0, true, "Soft" }, { 0, 0, true, "P0" }, { 1, -1, false, "" },
                           { 1, 1, false, "" }, { -1, 0, false, "" }, { 2, 0, false, "" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + "/" + juce::String (c.preset));
        EXPECT_EQ (library->isValidPresetIndex (c.category, c.preset), c.valid);
        EXPECT_EQ (library->getPresetName (c.category, c.preset), c.name);
    }
}

TEST_F (PresetNavigationTest, UnsavedImportIsNamedAfterItsFile)
{
    const auto library = makeTree ({ 1 }, 0);
    ASSERT_TRUE (library->setCurrentPreset (0, 0));
    const auto before = library->getCurrentPreset();

    // Only the extension is dropped, not everything after the first dot, so
    // "Warm.Keys.vontapreset" shows as "Warm.Keys". The first pair names its type so that the
    // plain braces after it can convert to it.
    for (auto [file, shown] : { std::pair { "Warm Keys.vontapreset", "Warm Keys" },
                                { "Warm.Keys.vontapreset", "Warm.Keys" }, { "Warm", "Warm" } })
    {
        library->setUnsavedPreset (file);
        const auto current = library->getCurrentPreset();
        EXPECT_FALSE (current.isValid);
        EXPECT_EQ (current.name, shown);
        // Only the name and validity change: path and category remain those of the preset selected
        // before the import.
        EXPECT_EQ (current.filePath, before.filePath);
        EXPECT_EQ (current.categoryIndex, before.categoryIndex);
    }
}

//==============================================================================
// Deleting

TEST_F (PresetNavigationTest, DeletingAFactoryPresetChangesNothing)
{
    const auto library = makeTree ({ 1 }, 1);
    ASSERT_TRUE (library->setCurrentPreset (0, 0));

    EXPECT_FALSE (library->deletePreset (0, 0));
    EXPECT_TRUE (library->getCurrentPreset().isValid);
    EXPECT_TRUE (juce::File (library->getCurrentPreset().filePath).existsAsFile());
    // Category 2 does not exist: the tree has one factory category and the user category 1.
    EXPECT_FALSE (library->deletePreset (2, 0));
}

TEST_F (PresetNavigationTest, DeletingAnEarlierPresetKeepsTheCurrentOne)
{
    const auto library = makeTree ({}, 3);
    ASSERT_TRUE (library->setCurrentPreset (0, 2));

    EXPECT_TRUE (library->deletePreset (0, 0));
    EXPECT_FALSE (userFile ("U0").exists());
    // The current preset follows its file, not its index: with U0 gone, U2 moves from index 2 to
    // 1.
    EXPECT_EQ (where (library->getCurrentPreset()), "U2@0/1");
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "U1|U2");
    expectConsistent (*library);
}

TEST_F (PresetNavigationTest, DeletingTheCurrentPresetInvalidatesIt)
{
    const auto library = makeTree ({}, 2);
    ASSERT_TRUE (library->setCurrentPreset (0, 1));
    const auto path = library->getCurrentPreset().filePath;

    EXPECT_TRUE (library->deletePreset (0, 1));
    const auto current = library->getCurrentPreset();
    // The entry keeps its name, index and path, although index 1 is now past the end of the list.
    // Code that uses the current preset must look at isValid first.
    EXPECT_EQ (where (current), "invalid U1@0/1");
    EXPECT_EQ (current.filePath, path);
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "U0");
}

TEST_F (PresetNavigationTest, AFailedDeletionOfTheCurrentPresetStillInvalidatesIt)
{
    const auto library = makeTree ({}, 2);
    ASSERT_TRUE (library->setCurrentPreset (0, 0));

    // Something that cannot be deleted where the file was.
    userFile ("U0").deleteFile();
    // Writing a child makes "U0.vontapreset" a folder with content, which a delete that is not
    // recursive cannot remove.
    writeFile (userFile ("U0").getChildFile ("inside"), bytesOf ({ 1 }));

    EXPECT_FALSE (library->deletePreset (0, 0));
    EXPECT_EQ (where (library->getCurrentPreset()), "invalid U0@0/0");
    // The list still holds U0, since something is still there under its name; only the current
    // entry was invalidated.
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "U0|U1");
}

TEST_F (PresetNavigationTest, APresetRemovedByOtherMeansIsDeleted)
{
    const auto library = makeTree ({}, 2);
    // The library is not rescanned, so it still lists U0 when asked to delete it.
    userFile ("U0").deleteFile();

    EXPECT_TRUE (library->deletePreset (0, 0));
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "U1");

    // One preset is left, so index 1, valid before the deletion, is now one past the end.
    for (auto [category, preset] : { std::pair { 0, 1 }, { 0, -1 }, { 1, 0 } })
        EXPECT_FALSE (library->deletePreset (category, preset));
}

//==============================================================================
// Saving

TEST_F (PresetNavigationTest, SavedPresetIsTheStateBehindTheHeader)
{
    const auto library = makeTree ({ 1 }, 0);
    // Not const, because savePreset writes the header into this block. Expected values are
    // therefore built from a fresh makeState and not from this variable.
    auto state = makeState (0.3f);

    ASSERT_TRUE (library->savePreset (state, "My.Pad", 1));
    EXPECT_EQ (readFile (userFile ("My.Pad")), withHeader (makeState (0.3f)));
    // The literal size catches a change of format even if withHeader changed along with the
    // library.
    EXPECT_EQ (readFile (userFile ("My.Pad")).getSize(), 60u);
    EXPECT_EQ (state, withHeader (makeState (0.3f))); // the header went into the caller's block

    EXPECT_EQ (where (library->getCurrentPreset()), "My.Pad@1/0");
    EXPECT_TRUE (library->getCurrentPreset().isUserPreset);
    expectConsistent (*library);
}

TEST_F (PresetNavigationTest, SavingIntoAFactoryCategoryIsRefused)
{
    const auto library = makeTree ({ 1 }, 0);
    const auto before = treeSnapshot (data.root);

    // The user category is 1 here, so this covers the factory category and an index outside the
    // range on either side.
    for (int category : { 0, 2, -1 })
    {
        auto state = makeState();
        EXPECT_FALSE (library->savePreset (state, "Mine", category));
        EXPECT_EQ (state, makeState()); // no header added
    }

    EXPECT_EQ (treeSnapshot (data.root), before);
}

TEST_F (PresetNavigationTest, SavingOverANameDifferingInCaseReplacesIt)
{
    const auto library = makeTree ({}, 0);
    writeFile (userFile ("Soft"), makePresetFile (0.1f));
    writeFile (userFile ("Tender"), makePresetFile (0.2f));
    ASSERT_TRUE (library->scanCategory (0));

    auto state = makeState (0.6f);
    ASSERT_TRUE (library->savePreset (state, "soft", 0));
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "soft|Tender");
    // Two orders meet here: the library sorts without regard to case and puts "soft" first, while
    // this listing puts capitals first. The old "Soft.vontapreset" must be gone, as a
    // case-sensitive file system would keep both files.
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Tender.vontapreset|soft.vontapreset");
    EXPECT_EQ (readFile (userFile ("soft")), withHeader (makeState (0.6f)));
    EXPECT_EQ (where (library->getCurrentPreset()), "soft@0/0");
}

TEST_F (PresetNavigationTest, SavingOverTheSameNameMovesTheCurrentPresetToIt)
{
    const auto library = makeTree ({}, 2);
    ASSERT_TRUE (library->setCurrentPreset (0, 1));

    auto state = makeState (0.6f);
    ASSERT_TRUE (library->savePreset (state, "A", 0));
    EXPECT_EQ (presetNames (library->getCategories()[0]).joinIntoString ("|"), "A|U0|U1");
    EXPECT_EQ (where (library->getCurrentPreset()), "A@0/0");

    auto again = makeState (0.7f);
    ASSERT_TRUE (library->savePreset (again, "U1", 0));
    // "A" sorted in ahead of the user presets, so U1 is now at index 2 and not 1. Saving over it
    // adds no second entry.
    EXPECT_EQ (where (library->getCurrentPreset()), "U1@0/2");
    EXPECT_EQ (readFile (userFile ("U1")), withHeader (makeState (0.7f)));
}

TEST_F (PresetNavigationTest, AFailedSaveIsFalseEvenWithAnOlderFileListed)
{
    const auto library = makeTree ({}, 0);
    writeFile (userFile ("Soft"), makePresetFile (0.1f));
    writeFile (userFile ("Other"), makePresetFile (0.2f));
    ASSERT_TRUE (library->scanCategory (0));
    ASSERT_TRUE (library->setCurrentPreset (0, 0)); // "Other"

    auto state = makeState (0.6f);
    // Starts as true so that the false expected below can only come from savePreset.
    bool saved = true;

    {
        // The limit ends with this block, so the checks that follow run without it. That is why
        // the result is stored and not checked in here.
        ScopedFileSizeLimit full (0);
        saved = library->savePreset (state, "Soft", 0);
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (readFile (userFile ("Soft")), makePresetFile (0.1f));
    EXPECT_EQ (where (library->getCurrentPreset()), "Other@0/0");
    // The old file is still the only "Soft", and the failed save left no partial or temporary file
    // beside it.
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Other.vontapreset|Soft.vontapreset");
}

TEST_F (PresetNavigationTest, AFailedSaveOfANewNameIsFalse)
{
    const auto library = makeTree ({}, 0);
    data.user().deleteRecursively();
    // Done after makeTree, so the library still has category 0 while its folder can no longer be
    // written to.
    writeFile (data.user(), bytesOf ({ 1 })); // "User Presets" is a file

    auto state = makeState();
    // Capturing has to start before the save, because the message is printed during the call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE (library->savePreset (state, "New", 0));
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Invalid path (pathname is file)\n");
    EXPECT_FALSE (library->getCurrentPreset().isValid);
}

//==============================================================================
// Names: what can reach outside "User Presets" is refused, everything else saves

TEST_F (PresetNavigationTest, UnsafeNamesAreNeverSaved)
{
    const auto library = makeTree ({}, 1);
    writeFile (data.root.getChildFile ("evil.vontapreset"), makePresetFile (0.1f)); // a target to protect
    const auto before = treeSnapshot (data.root);

    // The Windows device names are refused on this platform too, in either case, with an extension
    // ("Con.txt") or a trailing space ("NUL "). Near misses such as "COM10" and "LPT" belong in
    // OrdinaryNamesAreSaved. In "tab\there" the escape is a tab followed by "here".
    const char* const names[] = {
        "../evil", "../../Vellmarck/evil", "a/b", "/tmp/evil", "a\\b", "\\evil",
        "C:evil", "c:", "~/evil", "~root/evil",
        "a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b",
        "tab\there", "line\nbreak", "\x1f", "del\x7f", "c1\xc2\x85",
        "CON", "con", "Con.txt", "PRN", "AUX", "NUL", "nul.tar.gz", "NUL ", "CONIN$", "conout$",
        "COM1", "com9", "COM0", "LPT1", "lpt9", "COM\xc2\xb9", "lpt\xc2\xb3",
    };

    for (auto* name : names)
    {
        // The escapes are UTF-8 bytes, which juce::String has to be told; its plain char
        // constructor expects ASCII.
        const auto text = juce::String (juce::CharPointer_UTF8 (name));
        SCOPED_TRACE (text.toStdString());
        EXPECT_FALSE (PresetLibrary::isSafePresetName (text));

        auto state = makeState (0.9f);
        EXPECT_FALSE (library->savePreset (state, text, 0));
        // The name is refused before the header is added, so the caller's block stays as it was.
        EXPECT_EQ (state, makeState (0.9f));
    }

    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_EQ (readFile (data.root.getChildFile ("evil.vontapreset")), makePresetFile (0.1f));
}

TEST_F (PresetNavigationTest, OrdinaryNamesAreSaved)
{
    const auto library = makeTree ({}, 0);
    const auto before = treeSnapshot (data.root);
    // Dots and a leading "~" stay inside one file name: with no separator the
    // name can never leave the folder.
    const char* const names[] = { "Soft", "My.Pad", "Mr. Jones", "Warm_Keys", "a.b", "x", ".hidden",
                                  "CONSOLE", "COM10", "LPT", "Con Brio", "Nullify", "Caf\xc3\xa9 Piano", "#1 (live)",
                                  "My..Pad", "..", "...", "..Pad", "a..b", "~", "~root", "~x.y", "~~" };

    for (auto* name : names)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (name));
        SCOPED_TRACE (text.toStdString());
        EXPECT_TRUE (PresetLibrary::isSafePresetName (text));
        EXPECT_TRUE (library->canSaveAs (text));

        auto state = makeState();
        ASSERT_TRUE (library->savePreset (state, text, 0));
        EXPECT_EQ (library->getCurrentPreset().name, text);
        // Compared with the joined path, so a name such as "~" must end up as "~.vontapreset" in
        // the user folder and not be resolved to a home folder.
        EXPECT_EQ (library->getCurrentPreset().filePath, userFile (text).getFullPathName());
        EXPECT_EQ (readFile (userFile (text)), withHeader (makeState()));
    }

    // Every file landed in the user folder, and nothing else changed.
    EXPECT_EQ (entryNames (data.user()).size(), (int) std::size (names));
    EXPECT_EQ (treeSnapshot (data.root).size(), before.size() + (int) std::size (names));
}

// A preset's file name is its name and the extension (12 bytes more); a name saves
// exactly when that file name fits what the folder's file system holds, counted
// in bytes, and Save refuses a longer one without writing anything.
TEST_F (PresetNavigationTest, ANameSavesExactlyWhenItsFileNameFitsTheFolder)
{
    const auto library = makeTree ({}, 0);
    // Asks about the user folder itself, which makeTree has created. pathconf returns -1 on
    // failure or when there is no fixed limit, and the usual 255 is taken then.
    long limit = pathconf (data.user().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = 255;

    const auto eAcute = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")); // two bytes
    struct Case
    {
        juce::String name;
        bool fits;
    };
    const auto repeated = [] (const juce::String& s, long n) { return juce::String::repeatedString (s, (int) n); };
    // With a limit of 255, 243 times "c" plus 12 is exactly 255 and fits, while 244 times "d"
    // makes 256. For the two-byte letter, (255 - 12) / 2 is 121, giving 254 bytes; 122 letters
    // give 256 and are refused. The fixed lengths compute their answer because a file system with
    // a lower limit may refuse them.
    const Case cases[] = {
        { repeated ("a", 230), 230 + 12 <= limit },
        { repeated ("b", 236), 236 + 12 <= limit }, // 248 bytes: fits an ordinary 255-byte limit
        { repeated ("c", limit - 12), true },
        { repeated ("d", limit - 11), false },
        { repeated ("e", 250), 250 + 12 <= limit },
        { repeated (eAcute, (limit - 12) / 2), true },
        { repeated (eAcute, (limit - 12) / 2 + 1), false }, // few characters, too many bytes
    };

    for (const auto& c : cases)
    {
        // This is the length in characters, so the two-byte cases show about half their size in
        // bytes.
        SCOPED_TRACE (c.name.length());
        EXPECT_EQ (library->canSaveAs (c.name), c.fits);

        // Taken anew for each case, because the names that fit add files to the tree.
        const auto before = treeSnapshot (data.root);
        auto state = makeState (0.4f);
        EXPECT_EQ (library->savePreset (state, c.name, 0), c.fits);

        if (c.fits)
        {
            EXPECT_EQ (readFile (userFile (c.name)), withHeader (makeState (0.4f)));
            EXPECT_EQ (library->getCurrentPreset().name, c.name);
        }
        else
        {
            EXPECT_EQ (treeSnapshot (data.root), before);
            EXPECT_EQ (state, makeState (0.4f));
        }
    }

    // The file written last is whole, and no temporary file was left behind.
    for (const auto& name : entryNames (data.user()))
        EXPECT_TRUE (name.endsWith (".vontapreset")) << name;
}
