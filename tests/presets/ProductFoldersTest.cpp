/*
 * Checks where the product's data folder lies, which paths below it resolve, and how files there
 * are located, loaded, listed and written. A TemporaryDataRoot points the data-root variable at a
 * scratch folder, the product code then works below that folder, and plain file helpers look at
 * what is really on disk afterwards. The tests of the free functions arrange the environment
 * themselves, while the later ones share a fixture that pairs a scratch root with a
 * ProductFolders. Environment variables, the working folder and the file-size limit belong to the
 * whole process, so tests that change them put them back or clear them before they end.
 */
#include "PresetTestSupport.h"

#include "presets/ProductFolders.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace PresetTestSupport;

namespace
{
    class ProductFoldersTest : public ::testing::Test
    {
    protected:
        // Must stay declared ahead of the ProductFolders: members are built in declaration order,
        // so the scratch root and its variable are in place before that object is constructed, and
        // outlive it.
        TemporaryDataRoot data;
        ProductFolders folders { "Vonta", groupId };
    };
}

//==============================================================================
// Where the product folder is

TEST (ProductDataFolder, FollowsTheDataRootVariable)
{
    TemporaryDataRoot data;
    EXPECT_EQ (getProductDataFolder ("Vonta").getFullPathName(),
               data.root.getFullPathName() + "/Vellmarck/Vonta");
    EXPECT_FALSE (getProductDataFolder ("Vonta").exists()); // nothing is created
}

TEST (ProductDataFolder, WithoutTheVariableIsInTheMachineWideFolder)
{
    // The null entry stands for an unset variable and needs its own branch, since setenv must be
    // given a string.
    for (const char* value : { (const char*) nullptr, "" })
    {
        if (value == nullptr)
            unsetenv (PlatformFiles::dataRootVariable);
        else
            setenv (PlatformFiles::dataRootVariable, value, 1);

        EXPECT_EQ (getProductDataFolder ("Vonta").getFullPathName(), "/opt/Vellmarck/Vonta");
    }

    // No TemporaryDataRoot cleans up in this test, so the value set last is cleared here before
    // another test in the process can see it.
    unsetenv (PlatformFiles::dataRootVariable);
}

TEST (ProductDataFolder, RelativeDataRootIsTakenFromTheWorkingDirectory)
{
    TemporaryDataRoot data;
    // Taken before the change, because the working folder is process-wide and has to be put back.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (data.root.setAsCurrentWorkingDirectory());
    // Replaces the absolute path that the TemporaryDataRoot has just set. Its destructor unsets
    // the variable, so the relative value does not outlive the test.
    setenv (PlatformFiles::dataRootVariable, "here", 1);

    EXPECT_EQ (getProductDataFolder ("Vonta").getFullPathName(),
               data.root.getFullPathName() + "/here/Vellmarck/Vonta");
    // Restored while the scratch root still exists; the destructor of data then removes a folder
    // the process no longer stands in.
    previous.setAsCurrentWorkingDirectory();
}

TEST (ProductDataFolder, ResolvesOnlyExistingPaths)
{
    TemporaryDataRoot data;
    const auto product = data.product().getFullPathName();

    // The product folder missing: nothing resolves, not even the folder itself.
    EXPECT_EQ (resolveProductDataPath ("Vonta", ""), "");
    EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata/Assets.vma"), "");

    // Making only appdata separates the two outcomes: the folders now resolve to full paths, while
    // a file missing inside them still gives an empty string.
    data.product().getChildFile ("appdata").createDirectory();
    EXPECT_EQ (resolveProductDataPath ("Vonta", ""), product);
    EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata"), product + "/appdata");
    EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata/Assets.vma"), ""); // folder there, archive not
    // Another product's folder does not exist under the same root, so Vonta's presence must not
    // make it resolve.
    EXPECT_EQ (resolveProductDataPath ("Other", ""), "");

    writeFile (data.product().getChildFile ("appdata/Assets.vma"), bytesOf ({ 1 }));
    EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata/Assets.vma"), product + "/appdata/Assets.vma");
    // A doubled slash adds no path level, and the result comes back with a single one.
    EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata//Assets.vma"), product + "/appdata/Assets.vma");
}

// A data root from the environment is bytes from outside, and so are the
// working and home folders it may be taken from. One that is not text names no
// folder at all: the product finds, reads and writes nothing, neither there nor
// anywhere else (JUCE would take an empty root for the file system's root).
TEST (ProductDataFolder, ARootThatIsNotTextNamesNoFolder)
{
    TemporaryDataRoot data;
    const std::string scratch = data.root.getFullPathName().toStdString();

    // One way of naming a data root, with the working or home folder it depends on. An empty
    // workingFolder or home means that the case leaves that setting alone.
    struct RootCase
    {
        const char* what;
        std::string value, workingFolder, home;
        bool usable;
        // Works out, in raw bytes, the folder a value would name, so that files can be planted
        // there first. An absolute value stands as it is, "~" is replaced by home, and the rest is
        // joined to the working folder: "~/data" with home "<scratch>/h" gives "<scratch>/h/data".
        // Reads the first character, so value must not be empty.
        std::string root() const
        {
            return value[0] == '/' ? value : (value[0] == '~' ? home + value.substr (1) : workingFolder + "/" + value);
        }
    };

    // The UTF-8 rows show that absolute, relative and home-based roots do work, so that a refusal
    // in the other rows comes from the bytes and not from the form of the path.
    const RootCase cases[] = {
        { "absolute, not text", scratch + "/Caf\xe9", "", "", false },
        { "absolute, UTF-8", scratch + "/Caf\xc3\xa9", "", "", true },
        { "relative, not text", "d\xe9", scratch, "", false },
        { "relative to a working folder that is not text", "data", scratch + "/Voil\xe0", "", false },
        { "relative to a UTF-8 working folder", "data", scratch + "/Voil\xc3\xa0", "", true },
        { "below a home folder that is not text", "~/data", "", scratch + "/h\xff", false },
        { "below a UTF-8 home folder", "~/data", "", scratch + "/h\xc3\xbf", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Built with std::filesystem, since the bytes may not be text and must not pass through a
        // juce::String.
        const std::filesystem::path product = std::filesystem::path (c.root()) / "Vellmarck" / "Vonta";
        // A preset and an archive really lie in the folder, even for the unusable roots. Finding
        // nothing later therefore means that the folder was refused, not that it was empty.
        writeRawFile (product / "User Presets" / "Mine.vontapreset", makePresetFile());
        writeRawFile (product / "appdata" / "Assets.vma", bytesOf ({ 1 }));
        // Taken anew in each round, because files of earlier rounds stay in the scratch root. Any
        // working folder the case needs exists by now, made along with the files above, so
        // entering it does not alter the tree.
        const auto before = treeSnapshot (data.root);

        // Overrides the scratch root for this round only; its destructor brings back the value
        // that data had set.
        ScopedVariable root (PlatformFiles::dataRootVariable, c.value);
        // Optional because some cases need no change of folder, and declared out here so that the
        // folder stays in force until the round ends, past the if that enters it.
        std::optional<ScopedWorkingFolder> working;
        if (! c.workingFolder.empty())
            working.emplace (c.workingFolder);
        std::optional<ScopedVariable> home;
        if (! c.home.empty())
            home.emplace ("HOME", c.home);

        // Built after the root, working folder and home are in place, so that it meets the
        // environment of this case.
        PresetLibrary library (extension, legacySize, groupId);
        // The user category is the last one. Its names are collected before anything is saved, so
        // a usable root shows exactly "Mine".
        const auto userPresets = presetNames (library.getCategories().getLast());
        auto state = makeState();

        if (c.usable)
        {
            EXPECT_EQ (userPresets, juce::StringArray ("Mine"));
            EXPECT_TRUE (resolveProductDataPath ("Vonta", "appdata/Assets.vma").isNotEmpty());
            EXPECT_TRUE (library.savePreset (state, "Saved", library.getUserCategoryIndex()));
            continue;
        }

        EXPECT_TRUE (getProductDataFolder ("Vonta").getFullPathName().isEmpty());
        EXPECT_EQ (resolveProductDataPath ("Vonta", ""), "");
        EXPECT_EQ (resolveProductDataPath ("Vonta", "appdata/Assets.vma"), "");
        // The user category is there even without a folder behind it; it is merely empty, and its
        // index can still be passed to savePreset.
        EXPECT_EQ (library.getCategories().size(), 1);
        EXPECT_TRUE (userPresets.isEmpty());
        EXPECT_FALSE (library.canSaveAs ("Saved"));
        EXPECT_FALSE (library.savePreset (state, "Saved", library.getUserCategoryIndex()));
        // Sizes, content hashes and inodes all match, so the refused save neither added, changed
        // nor replaced a file below the scratch root.
        EXPECT_EQ (treeSnapshot (data.root), before);

        // Where files would land if an empty folder name were joined with "/" and a child. The
        // check relies on the machine having no such entries of its own.
        for (const auto* nowhere : { "/Vellmarck", "/User Presets", "/Saved.vontapreset" })
            EXPECT_FALSE (juce::File (nowhere).exists()) << nowhere;
    }
}

//==============================================================================
// Lookups and reading

TEST_F (ProductFoldersTest, LocatesChildrenOfTheRootsAndAbsolutePaths)
{
    writeFile (data.user().getChildFile ("a.vontapreset"), bytesOf ({ 1 }));
    const auto outside = data.root.getChildFile ("outside.bin");
    writeFile (outside, bytesOf ({ 2 }));

    juce::File found;
    EXPECT_TRUE (folders.locateInUserFolder ("User Presets/a.vontapreset", found));
    EXPECT_EQ (found, data.user().getChildFile ("a.vontapreset"));
    // The factory lookup starts at the product folder too, not at "Factory Presets", and it
    // accepts a folder as well as a file.
    EXPECT_TRUE (folders.locateInFactoryFolder ("User Presets", found));
    EXPECT_EQ (found, data.user());

    EXPECT_FALSE (folders.locateInUserFolder ("User Presets/b.vontapreset", found));
    EXPECT_EQ (found, data.user().getChildFile ("b.vontapreset")); // set even when missing

    // An absolute path is taken as it stands, even though this file lies outside the product
    // folder.
    EXPECT_TRUE (folders.locateInUserFolder (outside.getFullPathName(), found));
    EXPECT_EQ (found, outside);
}

TEST_F (ProductFoldersTest, LoadsOnlyRegularFilesUpToTheSizeCap)
{
    // The cap is inclusive: a file of exactly this size loads, and one byte more is refused.
    const auto cap = (size_t) ProductFolders::maximumFileSize;
    const auto outside = data.root.getChildFile ("elsewhere/any.bin");
    writeFile (outside, bytesOf ({ 7, 8, 9 }));
    writeFile (data.product().getChildFile ("exact.bin"), juce::MemoryBlock (cap, true));
    writeFile (data.product().getChildFile ("huge.bin"), juce::MemoryBlock (cap + 1, true));
    writeFile (data.product().getChildFile ("empty.bin"), {});
    data.product().getChildFile ("folder").createDirectory();
    // Opening a FIFO for reading waits for a writer, and none ever comes here, so a loader that
    // opened it plainly would hang the test instead of failing it.
    ASSERT_EQ (mkfifo (data.product().getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600), 0);

    // Keeps loads apart from size because an empty file gives a block of zero bytes, whereas a
    // refused or missing one gives a null pointer.
    struct Case { juce::String path; bool loads; size_t size; };
    const Case cases[] = {
        { outside.getFullPathName(), true, 3 },   // absolute: the roots play no part
        { "exact.bin", true, cap },
        { "huge.bin", false, 0 },                 // refused before it is read
        { "empty.bin", true, 0 },
        { "folder", false, 0 },
        { "pipe", false, 0 },                     // would block the reader
        { "missing.bin", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto block = folders.loadFile (c.path);
        // Stops the test on a mismatch.
        ASSERT_EQ (block != nullptr, c.loads);

        if (block != nullptr)
            EXPECT_EQ (block->getSize(), c.size);
    }

    EXPECT_EQ (*folders.loadFile (outside.getFullPathName()), bytesOf ({ 7, 8, 9 }));
}

//==============================================================================
// Listing

TEST_F (ProductFoldersTest, ListsInCaseBlindOrderWithAFixedTieBreak)
{
    // The names pin the order down. "10_x" precedes "2_x" because characters are compared, not
    // numbers. "A" and "a" tie when case is ignored, and exact order puts "A" (0x41) before "a"
    // (0x61). "_" (0x5F) lies between "Z" and "a" in ASCII, so its place after the letters fits a
    // comparison in upper case. Having both "A" and "a" needs a file system that tells case apart.
    const auto folder = data.product().getChildFile ("list");
    const char* const names[] = { "b", "_z", "Pad.vontapreset", "2_x", "C", "a", ".hidden",
                                  "Pad 2.vontapreset", "10_x", "A", "..." };

    for (auto* name : names)
        writeFile (folder.getChildFile (name), bytesOf ({ 1 }));

    // Folders beside the files show that each kind of listing leaves out the other kind. Names
    // with a leading dot are listed in both.
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile (".hiddenSub").createDirectory();

    juce::StringArray listed;

    for (const auto& file : folders.listFolder (folder, juce::File::findFiles, "*"))
        listed.add (file.getFileName());

    // Digits before letters, "_" after them, a blank before ".", and names
    // equal but for case in exact order; names of dots alone never appear.
    EXPECT_EQ (listed.joinIntoString ("|"), ".hidden|10_x|2_x|A|a|b|C|Pad 2.vontapreset|Pad.vontapreset|_z");

    juce::StringArray folderNames;

    for (const auto& file : folders.listFolder (folder, juce::File::findDirectories, "*"))
        folderNames.add (file.getFileName());

    EXPECT_EQ (folderNames.joinIntoString ("|"), ".hiddenSub|sub");

    const auto matching = folders.listFolder (folder, juce::File::findFiles, "*.vontapreset");
    ASSERT_EQ (matching.size(), 2);
    EXPECT_EQ (matching[0].getFileName(), "Pad 2.vontapreset");

    // A missing folder, or a file where a folder is expected, gives an empty list.
    EXPECT_TRUE (folders.listFolder (data.product().getChildFile ("missing"), juce::File::findFiles, "*").isEmpty());
    EXPECT_TRUE (folders.listFolder (folder.getChildFile ("b"), juce::File::findFiles, "*").isEmpty());
}

//==============================================================================
// Writing

TEST_F (ProductFoldersTest, WritesExactBytesCreatingFolders)
{
    // 60 bytes: a 16-byte header and the 44-byte state. Neither "a" nor "b" exists yet, so the
    // write has to make both.
    const auto data60 = makePresetFile();
    ASSERT_TRUE (folders.writeFile ("a/b", "x.bin", data60));
    EXPECT_EQ (readFile (data.product().getChildFile ("a/b/x.bin")), data60);

    // An empty part leaves the walk where it is.
    ASSERT_TRUE (folders.writeFile ("a//b", "y.bin", bytesOf ({ 5 })));
    EXPECT_EQ (entryNames (data.product().getChildFile ("a/b")).joinIntoString ("|"), "x.bin|y.bin");

    // No parts at all: the product folder itself.
    ASSERT_TRUE (folders.writeFile ("", "top.bin", bytesOf ({ 6 })));
    EXPECT_EQ (readFile (data.product().getChildFile ("top.bin")), bytesOf ({ 6 }));
}

TEST_F (ProductFoldersTest, ReplacesAnOldFileWhole)
{
    const auto target = data.user().getChildFile ("Soft.vontapreset");
    // Longer than the new 60 bytes on purpose: writing over it in place without truncating would
    // leave 40 old bytes at the end.
    writeFile (target, juce::MemoryBlock (100, true));

    ASSERT_TRUE (folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile()));
    EXPECT_EQ (readFile (target), makePresetFile()); // 60 bytes, nothing of the old 100 left
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Soft.vontapreset"); // no temporary file left
}

TEST_F (ProductFoldersTest, EmptyDataRemovesTheFile)
{
    const auto target = data.user().getChildFile ("Soft.vontapreset");
    writeFile (target, makePresetFile());

    EXPECT_TRUE (folders.writeFile ("User Presets", "Soft.vontapreset", {}));
    EXPECT_FALSE (target.exists());
    // Removing a file that is already gone counts as success too.
    EXPECT_TRUE (folders.writeFile ("User Presets", "Soft.vontapreset", {}));
    EXPECT_FALSE (target.exists());
}

TEST_F (ProductFoldersTest, AFileOnThePathIsReportedAndNothingIsWritten)
{
    writeFile (data.user(), bytesOf ({ 1, 2, 3 })); // "User Presets" is a file

    testing::internal::CaptureStdout();
    // An EXPECT rather than an ASSERT, so that a failure does not return before the capture of
    // stdout is ended below.
    EXPECT_FALSE (folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile()));
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Invalid path (pathname is file)\n");
    EXPECT_EQ (readFile (data.user()), bytesOf ({ 1, 2, 3 }));
    EXPECT_EQ (entryNames (data.product()).joinIntoString ("|"), "User Presets");
}

TEST_F (ProductFoldersTest, AFailedWriteKeepsTheOldFile)
{
    const auto target = data.user().getChildFile ("Soft.vontapreset");
    const auto old = makePresetFile (0.1f);

    // No room at all, and room for half the file: a short write must not pass
    // for a whole one.
    for (rlim_t limit : { (rlim_t) 0, (rlim_t) 30 })
    {
        SCOPED_TRACE ((int) limit);
        // Written before the limit applies, as this helper needs room for its own 60 bytes.
        writeFile (target, old);
        bool written = true;

        {
            // Held for the write alone. The limit covers the whole process, including test output
            // sent to a file, so the checks wait until it is lifted.
            ScopedFileSizeLimit full (limit);
            written = folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile (0.6f));
        }

        EXPECT_FALSE (written);
        EXPECT_EQ (readFile (target), old);
        // The partly written temporary file must be gone as well.
        EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Soft.vontapreset");
    }
}

TEST_F (ProductFoldersTest, AFolderInTheTargetsPlace)
{
    // Used as a folder below: writing keep.txt inside it creates the target's name as a directory.
    const auto target = data.user().getChildFile ("Soft.vontapreset");

    // One with content stays and the write fails; an empty one makes way.
    writeFile (target.getChildFile ("keep.txt"), bytesOf ({ 1 }));
    EXPECT_FALSE (folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile()));
    EXPECT_TRUE (target.getChildFile ("keep.txt").existsAsFile());
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Soft.vontapreset");

    target.deleteRecursively();
    target.createDirectory();
    EXPECT_TRUE (folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile()));
    EXPECT_EQ (readFile (target), makePresetFile());
}

TEST_F (ProductFoldersTest, ANameDifferingOnlyInCaseReplacesThatFile)
{
    writeFile (data.user().getChildFile ("Soft.vontapreset"), makePresetFile (0.1f));
    writeFile (data.user().getChildFile ("Other.vontapreset"), makePresetFile (0.2f));

    // On a file system that tells case apart, a plain write would leave "Soft" and "soft" side by
    // side. The old spelling has to go and the new one stay, with the unrelated file untouched.
    ASSERT_TRUE (folders.writeFile ("User Presets", "soft.vontapreset", makePresetFile (0.6f)));
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "Other.vontapreset|soft.vontapreset");
    EXPECT_EQ (readFile (data.user().getChildFile ("soft.vontapreset")), makePresetFile (0.6f));
    EXPECT_EQ (readFile (data.user().getChildFile ("Other.vontapreset")), makePresetFile (0.2f));
}

TEST_F (ProductFoldersTest, AnExactNameIsPreferredOverCaseVariants)
{
    // Both spellings must exist at once, so this setup also needs a file system that tells case
    // apart.
    writeFile (data.user().getChildFile ("SOFT.vontapreset"), makePresetFile (0.1f));
    writeFile (data.user().getChildFile ("Soft.vontapreset"), makePresetFile (0.2f));

    ASSERT_TRUE (folders.writeFile ("User Presets", "Soft.vontapreset", makePresetFile (0.6f)));
    EXPECT_EQ (readFile (data.user().getChildFile ("SOFT.vontapreset")), makePresetFile (0.1f));
    EXPECT_EQ (readFile (data.user().getChildFile ("Soft.vontapreset")), makePresetFile (0.6f));
}

// What a write would replace, asked before writing: the same rule as the write's.
TEST_F (ProductFoldersTest, TellsWhetherAWriteWouldReplaceSomething)
{
    struct Case
    {
        const char* what;
        const char* fileName;
        bool exists;
    };
    const Case cases[] = {
        { "the exact name", "Soft.vontapreset", true },
        { "another letter case", "sOFT.VONTAPRESET", true },
        { "a folder of that name", "Folder.vontapreset", true },
        { "a folder in another letter case", "folder.vontapreset", false }, // the write makes its own file
        { "no such file", "Hard.vontapreset", false },
        { "a name starting with ~", "~Soft.vontapreset", true },
    };

    writeFile (data.user().getChildFile ("Soft.vontapreset"), makePresetFile());
    // The path is joined as text because getChildFile would take the leading "~" for a home
    // folder.
    writeFile (juce::File (data.user().getFullPathName() + "/~Soft.vontapreset"), makePresetFile());
    data.user().getChildFile ("Folder.vontapreset").createDirectory();

    for (const auto& c : cases)
        EXPECT_EQ (folders.fileExists ("User Presets", c.fileName), c.exists) << c.what;

    EXPECT_FALSE (folders.fileExists ("Missing Folder", "Soft.vontapreset"));
}

// A leading "~" is a file name here, never a home folder (JUCE's own lookup of a
// child takes it for one).
TEST_F (ProductFoldersTest, ANameStartingWithATildeIsAFileInTheFolder)
{
    ASSERT_TRUE (folders.writeFile ("User Presets", "~root.vontapreset", makePresetFile (0.3f)));
    EXPECT_EQ (entryNames (data.user()).joinIntoString ("|"), "~root.vontapreset");
    EXPECT_EQ (readFile (juce::File (data.user().getFullPathName() + "/~root.vontapreset")), makePresetFile (0.3f));
    // The parent shows that the name was placed inside the given folder and not resolved
    // elsewhere.
    EXPECT_EQ (ProductFolders::childFile (data.user(), "~x").getParentDirectory(), data.user());
}

// The temporary file beside the target is never longer than a preset's file
// name, so the longest name the folder holds can be written.
TEST_F (ProductFoldersTest, TheLongestFileNameTheFolderHoldsIsWritten)
{
    // pathconf asks about an existing path, so the folder is made first.
    data.user().createDirectory();
    // The limit depends on the file system and is counted in bytes. A result of -1 means no fixed
    // limit or a failed query, and 255 is used then.
    long limit = pathconf (data.user().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = 255;

    // ".vontapreset" is 12 characters, so a limit of 255 gives 243 times "x" plus 12, exactly 255
    // bytes. The single "x" added below makes 256, one too many.
    const auto longest = juce::String::repeatedString ("x", (int) limit - 12) + ".vontapreset";
    EXPECT_TRUE (folders.canHoldFile ("User Presets", longest));
    EXPECT_FALSE (folders.canHoldFile ("User Presets", "x" + longest));
    EXPECT_TRUE (folders.canHoldFile ("Not Yet Made", longest)); // asked of the nearest folder that exists

    ASSERT_TRUE (folders.writeFile ("User Presets", longest, makePresetFile (0.2f)));
    EXPECT_EQ (entryNames (data.user()), juce::StringArray (longest));
    EXPECT_EQ (readFile (data.user().getChildFile (longest)), makePresetFile (0.2f));
}
