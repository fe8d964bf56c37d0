/*
 * Drives preset import, export, selection and deletion through the preset browser and its
 * controller, and checks what reaches the provider, what the browser shows and what is left on
 * disk. An import goes from a chosen file through the controller to provider and library; an
 * export goes from provider.state to the chosen file. Most controller tests answer the file
 * questions from script, while the dialog tests exercise SystemPresetFileDialogs directly, through
 * environment variables or through recording windows. Two controller tests join both halves by
 * building the controller without dialogs of its own. Variables and the working folder belong to
 * the whole process, so the answers are held in scoped objects that last for one block or one loop
 * pass.
 */
#include "PresetBrowserTestSupport.h"

#include "presets/ProductFolders.h"
#include "presets/controller/SystemPresetFileDialogs.h"

#include <sys/stat.h>

namespace browsertest
{
namespace
{
// Adds a standard library and file dialog shortcuts to the shared browser fixture. Tests with
// special needs leave out buildOpen() and put together their own library.
class PresetManagerControllerTest : public BrowserTest
{
protected:
    // Keys: Soft, Warm; User Presets: Mine, Other; Mine current, browser open.
    void buildOpen()
    {
        addFactory ("01_Keys", { { "Soft", 0.10f }, { "Warm", 0.15f } });
        addUser ({ { "Mine", 0.30f }, { "Other", 0.35f } });
        build();
        // The one factory category comes first, so the user category has index 1 and Mine is (1,
        // 0). ASSERT_TRUE returns without a value, which is why this helper has to be void.
        ASSERT_TRUE (library->setCurrentPreset (1, 0));
        // Setting the current preset in the library does not update the view by itself; the
        // highlight and the bar follow with this refresh.
        controller->refresh();
        openBrowser();
    }

    // A folder outside the product's, as a user's download folder would be.
    juce::File elsewhere (const juce::String& name)
    {
        auto folder = data.root.getChildFile ("Downloads");
        // Makes the parent folder, but not the named entry. Tests rely on both: mkfifo and exports
        // need the folder to be there, and the "missing" case needs the file not to be.
        folder.createDirectory();
        return folder.getChildFile (name);
    }

    juce::File writeElsewhere (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = elsewhere (name);
        writeFile (file, bytes);
        return file;
    }

    void importFrom (std::optional<juce::File> file)
    {
        // The answer has to be queued before the click, because the dialog is asked while the
        // click is handled. std::nullopt stands for a cancelled dialog.
        script.imports.push_back (file);
        clickLoad();
    }

    void exportTo (std::optional<juce::File> file)
    {
        // As for an import, the answer goes in before the click that asks for it.
        script.exports.push_back (file);
        clickExport();
    }
};

//==============================================================================
// Import

TEST_F (PresetManagerControllerTest, ImportsAPresetFileAsTheUnsavedCurrentState)
{
    buildOpen();
    // Taken before the file is written to Downloads, so the comparison below also depends on that
    // folder lying outside the product's.
    const auto product = treeSnapshot (data.product());
    importFrom (writeElsewhere ("Warm Keys.vontapreset", makePresetFile (0.45f)));

    EXPECT_EQ (script.importsAsked, 1);
    ASSERT_EQ (provider.received.size(), 1u);
    // The provider gets the state without its header, although the file has one.
    EXPECT_EQ (provider.received[0], makeState (0.45f));

    const auto current = library->getCurrentPreset();
    // An imported state belongs to no listed preset. It takes its name from the file name without
    // the extension, but stays invalid, so Save is inactive and no row is highlighted.
    EXPECT_FALSE (current.isValid);
    EXPECT_EQ (current.name, "Warm Keys");
    EXPECT_TRUE (barShows ("Warm Keys", false, false, false));
    EXPECT_TRUE (panelSaveActive (false));
    EXPECT_TRUE (highlighted (presetList()).empty());
    EXPECT_TRUE (isOpen());
    EXPECT_EQ (treeSnapshot (data.product()), product) << "nothing is copied into the library";

    // The processor's change message then shows the previous preset's category.
    controller->refresh();
    // Category 1 is where Mine was. The import replaced the name and the validity, and the
    // category still decides which list is shown.
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 1 }));
    EXPECT_TRUE (highlighted (presetList()).empty());

    // The user keeps it with Save as.
    clickSaveAs();
    EXPECT_EQ (nameField().getText(), "Warm Keys");
}

TEST_F (PresetManagerControllerTest, ImportsHeaderlessDataOfTheLegacySize)
{
    buildOpen();
    juce::MemoryBlock legacy = makeState (0.55f);
    // Cuts a full state down to 36 bytes. At this size a file is accepted without a header,
    // whereas a full-sized state without one is refused in the next test.
    legacy.setSize (36);
    importFrom (writeElsewhere ("Old One.vontapreset", legacy));

    ASSERT_EQ (provider.received.size(), 1u);
    // The short data arrives as it was read, neither padded to the current size nor stripped of
    // leading bytes.
    EXPECT_EQ (provider.received[0], legacy);
    EXPECT_TRUE (barShows ("Old One", false, false, false));
}

// Runs the refusals against one open browser without rebuilding it, so a case that changed
// anything would also show up in the cases after it.
TEST_F (PresetManagerControllerTest, RefusesWhatIsNotAPresetFileAndChangesNothing)
{
    buildOpen();

    struct Case
    {
        const char* what;
        std::optional<juce::File> file;
    };

    auto truncated = makePresetFile();
    // One byte short of the 60 a complete preset file has.
    truncated.setSize (59);

    // Valid as far as its header says, but beyond the size any preset may have.
    juce::MemoryBlock oversize;
    // withHeader puts 16 bytes in front, so the finished file has maximumFileSize + 1 bytes, the
    // smallest size over the limit. The header is added after sizing so that it matches the data
    // and the size alone is the ground for refusal.
    oversize.setSize ((size_t) ProductFolders::maximumFileSize + 1 - 16, true);
    oversize = withHeader (oversize);

    const auto fifo = elsewhere ("pipe.vontapreset");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. An import that opened it like an ordinary file would hang the test instead of
    // failing it.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto folder = elsewhere ("folder.vontapreset");
    // A folder whose name carries the right extension, so a check of the name alone would let it
    // through.
    folder.createDirectory();

    const Case cases[] = {
        { "cancelled", std::nullopt },
        { "another product", writeElsewhere ("other.vontapreset", withHeader (makeState(), 0x4F746872)) },
        { "truncated", writeElsewhere ("short.vontapreset", truncated) },
        { "a bare state", writeElsewhere ("state.vontapreset", makeState()) },
        { "empty", writeElsewhere ("empty.vontapreset", {}) },
        { "oversize", writeElsewhere ("huge.vontapreset", oversize) },
        { "a pipe", fifo },
        { "a folder", folder },
        { "missing", elsewhere ("missing.vontapreset") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        importFrom (c.file);

        EXPECT_TRUE (provider.received.empty());
        // Compares with the entry in the list, so a current preset that kept its name but lost its
        // validity or its place would be noticed.
        EXPECT_TRUE (sameEntry (library->getCurrentPreset(), library->getCategories()[1].presets[0]));
        EXPECT_TRUE (barShows ("Mine", true, true, true));
        EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
    }

    // Nine cases give nine questions: a refusal neither asks again nor keeps the next click from
    // asking.
    EXPECT_EQ (script.importsAsked, (int) std::size (cases));
}

//==============================================================================
// Export

TEST_F (PresetManagerControllerTest, ExportsTheCurrentStateAsAPresetFile)
{
    buildOpen();
    const auto target = elsewhere ("Mine copy.vontapreset");
    // Set after the browser was opened, so the export has to fetch the state at the time of the
    // click.
    provider.state = makeState (0.65f);
    exportTo (target);

    EXPECT_EQ (readFile (target), withHeader (makeState (0.65f)));
    EXPECT_TRUE (script.exportFailures.empty());
    EXPECT_TRUE (isOpen());

    // Onto an existing file (the dialog has asked): replaced whole, 60 bytes.
    provider.state = makeState (0.75f);
    exportTo (target);
    const auto written = readFile (target);
    // Appending to the first export would give 120 bytes, so the size shows that the old content
    // was replaced.
    EXPECT_EQ (written.getSize(), 60u);
    EXPECT_EQ (written, withHeader (makeState (0.75f)));
    EXPECT_EQ (entryNames (target.getParentDirectory()), juce::StringArray ({ "Mine copy.vontapreset" }))
        << "no temporary file left behind";
}

TEST_F (PresetManagerControllerTest, ACancelledExportWritesNothing)
{
    buildOpen();
    // Covers the whole data root, Downloads included, so a stray file beside a possible target
    // would be found as well as one in the library.
    const auto before = treeSnapshot (data.root);
    exportTo (std::nullopt);

    EXPECT_EQ (script.exportsAsked, 1);
    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_TRUE (script.exportFailures.empty());
}

TEST_F (PresetManagerControllerTest, AFailedExportKeepsTheOldFileAndSaysSo)
{
    buildOpen();
    const auto target = writeElsewhere ("Kept.vontapreset", makePresetFile (0.2f));

    {
        // 30 is half of the 60 bytes to be written, so the write starts and then fails. The block
        // ends the limit before the checks and the second export, which must fail for its own
        // reason.
        ScopedFileSizeLimit limit (30); // the disk fills up half-way
        exportTo (target);
    }

    // The old content survives only if the new data is not written straight over it. The folder
    // listing below checks that the half-written data is gone too.
    EXPECT_EQ (readFile (target), makePresetFile (0.2f));
    ASSERT_EQ (script.exportFailures.size(), 1u);
    EXPECT_EQ (script.exportFailures[0], target);
    EXPECT_EQ (entryNames (target.getParentDirectory()), juce::StringArray ({ "Kept.vontapreset" }));

    // A folder that does not exist cannot take the file either.
    const auto nowhere = elsewhere ("gone").getChildFile ("Lost.vontapreset");
    // The missing parent folder is not created to make the export work; the failure is reported
    // like the first one.
    exportTo (nowhere);
    EXPECT_FALSE (nowhere.exists());
    EXPECT_EQ (script.exportFailures.size(), 2u);
}

//==============================================================================
// Selecting and deleting as the view asks

TEST_F (PresetManagerControllerTest, SelectsOnlyListedPresetsAndLeavesTheCurrentOneAlone)
{
    buildOpen();

    // (0, 1) is Warm, the second factory preset, hence the state 0.15. The call loads the state
    // and reports success, but leaves the library's current preset to its caller.
    EXPECT_TRUE (controller->selectPreset (0, 1));
    ASSERT_EQ (provider.received.size(), 1u);
    EXPECT_EQ (provider.received[0], makeState (0.15f));
    EXPECT_EQ (library->getCurrentPreset().name, "Mine") << "the caller moves the current preset";

    // The pairs lie just outside each end of both ranges: Keys has presets 0 and 1, and the
    // categories are 0 and 1. Nothing may reach the provider for them, so the count stays at the
    // one load above.
    for (const auto& indices : { std::pair (0, 2), std::pair (0, -1), std::pair (2, 0), std::pair (-1, 0) })
        EXPECT_FALSE (controller->selectPreset (indices.first, indices.second)) << indices.first << ", " << indices.second;

    EXPECT_EQ (provider.received.size(), 1u);
}

TEST_F (PresetManagerControllerTest, RefusedDeletionsTouchNoFile)
{
    buildOpen();
    const auto before = treeSnapshot (data.root);

    // Deletion goes straight to the controller here, without the browser's confirmation, so the
    // refusal has to come from behind the view.
    controller->deletePreset (0, 0); // a factory preset
    controller->deletePreset (1, 5); // no such preset

    EXPECT_EQ (treeSnapshot (data.root), before);
    EXPECT_EQ (rows (presetList()).size(), 2u);
    EXPECT_EQ (highlighted (presetList()), std::vector<int> ({ 0 }));
    EXPECT_TRUE (barShows ("Mine", true, true, true));
}

TEST_F (PresetManagerControllerTest, RefreshShowsTheCategoryAnInvalidPresetNames)
{
    addFactory ("01_Keys", { { "Soft", 0.10f } });
    addFactory ("02_Pads", { { "Air", 0.20f } });
    addUser ({});
    // Leaves out the refresh at the end of build, so that the first refresh is the one made after
    // the failed lookup.
    build (largeLayout, false);
    ASSERT_TRUE (library->setCurrentPreset (1, 0));
    EXPECT_FALSE (library->setCurrentPresetByName ("Factory Presets", "INIT")); // not found: invalid, still category 1

    controller->refresh();
    // The failed lookup took the name INIT but kept category 1 from Air. Refresh therefore shows
    // Pads with its one row and highlights no preset.
    EXPECT_EQ (highlighted (categoryList()), std::vector<int> ({ 1 }));
    EXPECT_EQ (rows (presetList()).size(), 1u);
    EXPECT_TRUE (highlighted (presetList()).empty());
    EXPECT_TRUE (barShows ("INIT", false, false, false));
}

//==============================================================================
// The plug-in's dialogs, answered through the environment

class SystemPresetFileDialogsTest : public ::testing::Test
{
protected:
    TemporaryDataRoot data;
    // Made without windows of its own, so these tests set a variable before each call. The
    // extension is given without its dot.
    SystemPresetFileDialogs dialogs { "vontapreset" };
};

TEST_F (SystemPresetFileDialogsTest, TakeTheirAnswersFromTheEnvironment)
{
    const auto file = data.root.getChildFile ("a.vontapreset");

    {
        ScopedVariable answer (SystemPresetFileDialogs::importFileVariable, file.getFullPathName());
        EXPECT_EQ (dialogs.chooseFileToImport(), std::optional<juce::File> (file));
    }
    {
        // A variable that is set but empty means cancelled. That differs from an unset one, with
        // which the dialogs turn to their windows.
        ScopedVariable cancelled (SystemPresetFileDialogs::importFileVariable, "");
        EXPECT_EQ (dialogs.chooseFileToImport(), std::nullopt);
    }
    {
        // A relative answer is resolved against the working folder before it is returned, as
        // juce::File holds absolute paths.
        ScopedVariable relative (SystemPresetFileDialogs::importFileVariable, "b.vontapreset");
        EXPECT_EQ (dialogs.chooseFileToImport(),
                   std::optional<juce::File> (juce::File::getCurrentWorkingDirectory().getChildFile ("b.vontapreset")));
    }

    struct ExportCase
    {
        const char* answer;
        const char* chosen; // empty: cancelled
    };

    const ExportCase exports[] = {
        { "Mine.vontapreset", "Mine.vontapreset" },
        { "Mine", "Mine.vontapreset" },   // the save dialog adds the filter's extension
        { "My.Pad", "My.Pad.vontapreset" },
        { "", "" },
    };

    for (const auto& c : exports)
    {
        SCOPED_TRACE (c.answer);
        const juce::String answer (c.answer);
        // The empty answer is passed on as it is, because getChildFile would turn it into the path
        // of the folder and it would no longer mean cancelled.
        ScopedVariable scripted (SystemPresetFileDialogs::exportFileVariable,
                                 answer.isEmpty() ? answer : data.root.getChildFile (answer).getFullPathName());
        const auto chosen = dialogs.chooseFileToExport();

        if (*c.chosen == 0)
            EXPECT_EQ (chosen, std::nullopt);
        else
            EXPECT_EQ (chosen, std::optional<juce::File> (data.root.getChildFile (c.chosen)));
    }
}

TEST_F (SystemPresetFileDialogsTest, AScriptedFailedExportIsReportedOnTheErrorStream)
{
    // The value does not matter here. That the variable is set makes the run a scripted one, and
    // the message then goes to the error stream instead of a window.
    ScopedVariable scripted (SystemPresetFileDialogs::exportFileVariable, "x");
    ::testing::internal::CaptureStderr();
    dialogs.showExportFailed (juce::File ("/nowhere/x.vontapreset"));
    const auto text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE (text.find ("/nowhere/x.vontapreset"), std::string::npos) << text;
    EXPECT_NE (text.find ("Nothing was written"), std::string::npos) << text;
}

// The windows the dialogs open, answered by the test: what each was asked, and
// the answers to give.
struct DialogWindows : SystemPresetFileDialogs::Platform
{
    struct Browse
    {
        juce::String title, pattern;
        int flags;
    };

    std::optional<juce::File> browse (const juce::String& title, const juce::String& pattern, int flags) override
    {
        browsed.push_back ({ title, pattern, flags });
        return chosen;
    }

    bool askToReplace (const juce::String& title, const juce::File& file) override
    {
        askedToReplace.push_back (title + ": " + file.getFullPathName());
        return replace;
    }

    void tell (const juce::String& title, const juce::String& message) override { told.push_back (title + ": " + message); }

    std::vector<Browse> browsed;
    std::vector<juce::String> askedToReplace, told;
    std::optional<juce::File> chosen;
    bool replace = false;
};

class SystemPresetFileDialogsWindows : public ::testing::Test
{
protected:
    SystemPresetFileDialogsWindows()
    {
        // A variable left over from the calling shell would answer in place of the windows, and
        // these tests would then see no window calls.
        unsetenv (SystemPresetFileDialogs::importFileVariable);
        unsetenv (SystemPresetFileDialogs::exportFileVariable);
        auto owned = std::make_unique<DialogWindows>();
        // The raw pointer is taken before ownership moves to dialogs. It stays usable only as long
        // as dialogs lives, so a test that resets dialogs must not use windows afterwards.
        windows = owned.get();
        dialogs = std::make_unique<SystemPresetFileDialogs> ("vontapreset", std::move (owned));
    }

    TemporaryDataRoot data;
    DialogWindows* windows = nullptr;
    std::unique_ptr<SystemPresetFileDialogs> dialogs;
};

TEST_F (SystemPresetFileDialogsWindows, AskWithTheirTitlesFlagsAndFilter)
{
    windows->chosen = data.root.getChildFile ("a.vontapreset");
    EXPECT_EQ (dialogs->chooseFileToImport(), windows->chosen);
    // The chosen name already has the extension and nothing is added to it, which is why no
    // question about replacing is expected at the end.
    EXPECT_EQ (dialogs->chooseFileToExport(), windows->chosen);

    ASSERT_EQ (windows->browsed.size(), 2u);
    EXPECT_EQ (windows->browsed[0].title, "Import Preset");
    EXPECT_EQ (windows->browsed[0].pattern, "*.vontapreset");
    // JUCE's FileBrowserComponent flags: openMode 1 plus canSelectFiles 4.
    EXPECT_EQ (windows->browsed[0].flags, 5); // open, files
    EXPECT_EQ (windows->browsed[1].title, "Export Preset");
    EXPECT_EQ (windows->browsed[1].pattern, "*.vontapreset");
    // saveMode 2 plus canSelectFiles 4 plus warnAboutOverwriting 0x80. The last one makes the
    // dialog ask about the name as it was typed.
    EXPECT_EQ (windows->browsed[1].flags, 0x86); // save, files, warn about overwriting

    windows->chosen.reset();
    EXPECT_EQ (dialogs->chooseFileToImport(), std::nullopt);
    EXPECT_EQ (dialogs->chooseFileToExport(), std::nullopt);
    EXPECT_TRUE (windows->askedToReplace.empty());
}

// The save dialog's own question was about the name the user typed; when the
// extension is added afterwards and a file of the full name exists, that file
// is asked about before anything replaces it.
TEST_F (SystemPresetFileDialogsWindows, AskBeforeReplacingAFileUnderTheAddedExtension)
{
    writeFile (data.root.getChildFile ("Taken.vontapreset"), makePresetFile (0.1f));
    const auto taken = data.root.getChildFile ("Taken.vontapreset");

    // replace is the answer given if the question comes, and asked tells whether it should come.
    // Typing Taken leads to Taken.vontapreset, which exists: declined, the choice counts as
    // cancelled; accepted, the full name is returned. Free gets the extension too, but no such
    // file exists, so there is no question.
    struct Case
    {
        const char* typed;
        bool replace;
        std::optional<juce::File> chosen;
        bool asked;
    };
    const Case cases[] = {
        { "Taken", false, std::nullopt, true },
        { "Taken", true, taken, true },
        { "Taken.vontapreset", false, taken, false }, // the dialog asked about this very file
        { "Free", false, data.root.getChildFile ("Free.vontapreset"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + (c.replace ? ", replace" : ", keep"));
        // The same windows object serves every case, so the questions of the case before have to
        // be cleared.
        windows->askedToReplace.clear();
        windows->chosen = data.root.getChildFile (c.typed);
        windows->replace = c.replace;
        EXPECT_EQ (dialogs->chooseFileToExport(), c.chosen);
        EXPECT_EQ (windows->askedToReplace,
                   c.asked ? std::vector<juce::String> { "Export Preset: " + taken.getFullPathName() }
                           : std::vector<juce::String> {});
    }
    // Choosing a file does not touch it, not even after the user has agreed to replace it; writing
    // is left to the caller.
    EXPECT_EQ (readFile (taken), makePresetFile (0.1f));
}

// A scripted run has nobody to ask: it writes nothing and says so.
TEST_F (SystemPresetFileDialogsWindows, AScriptedExportNeverReplacesAFileUnderTheAddedExtension)
{
    writeFile (data.root.getChildFile ("Taken.vontapreset"), makePresetFile (0.1f));
    // Names the file without its extension, so the added extension is what leads to the existing
    // file.
    ScopedVariable scripted (SystemPresetFileDialogs::exportFileVariable, data.root.getChildFile ("Taken").getFullPathName());

    ::testing::internal::CaptureStderr();
    EXPECT_EQ (dialogs->chooseFileToExport(), std::nullopt);
    const auto text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE (text.find ("Taken.vontapreset already exists"), std::string::npos) << text;
    EXPECT_NE (text.find ("Nothing was written"), std::string::npos) << text;
    EXPECT_TRUE (windows->browsed.empty());
    EXPECT_TRUE (windows->askedToReplace.empty());
}

TEST_F (SystemPresetFileDialogsWindows, TellOfAFailedSaveInAWindowOrScriptedOnTheErrorStream)
{
    dialogs->showSaveFailed ("Bright");
    EXPECT_EQ (windows->told,
               (std::vector<juce::String> { "Save Preset: The preset \"Bright\" could not be saved. Nothing was written." }));

    // The export variable also decides where a failed save is reported, although no export is
    // involved. The window count below stays at one because the second message goes to the stream
    // alone.
    ScopedVariable scripted (SystemPresetFileDialogs::exportFileVariable, "x");
    ::testing::internal::CaptureStderr();
    dialogs->showSaveFailed ("Bright");
    EXPECT_EQ (::testing::internal::GetCapturedStderr(),
               "Save Preset: The preset \"Bright\" could not be saved. Nothing was written.\n");
    EXPECT_EQ (windows->told.size(), 1u);
}

// Without dialogs of its own the controller uses the plug-in's, which the
// variables answer.
TEST_F (PresetManagerControllerTest, UsesThePlugInsDialogsWhenGivenNone)
{
    addUser ({ { "Mine", 0.30f } });
    // Put together by hand because this controller is made without a dialogs argument, which
    // selects the plug-in's own.
    library = makeLibrary();
    editor.setBounds (largeLayout.editor);
    controller = std::make_unique<PresetManagerController> (provider, *library, editor, makeStyle());

    const auto source = writeElsewhere ("Imported.vontapreset", makePresetFile (0.45f));
    {
        // Set after the controller was made, so the variable has to be read when the file is asked
        // for and not at construction.
        ScopedVariable answer (SystemPresetFileDialogs::importFileVariable, source.getFullPathName());
        controller->importPreset();
    }
    ASSERT_EQ (provider.received.size(), 1u);
    EXPECT_EQ (library->getCurrentPreset().name, "Imported");

    const auto target = elsewhere ("Exported");
    {
        ScopedVariable answer (SystemPresetFileDialogs::exportFileVariable, target.getFullPathName());
        controller->exportPreset();
    }
    // The answer was Exported without an extension, so the file is found under the completed name.
    // Its content comes from the provider at export time.
    EXPECT_EQ (readFile (target.withFileExtension ("vontapreset")), withHeader (provider.state));
}

// A path that is not text, from a variable, from the working folder a relative
// one is taken from, or from a dialog window (JUCE's own file browser builds its
// answer from the names on disk as they are), is refused: an import reads
// nothing, as from a file that cannot be read, and an export writes nothing and
// says so, as for a file that cannot be written.
TEST_F (PresetManagerControllerTest, PathsThatAreNotTextAreRefused)
{
    addUser ({ { "Mine", 0.30f } });
    library = makeLibrary();
    // Gives the refused imports a valid current preset that they could disturb; the loop checks
    // that it is still valid and still Mine.
    ASSERT_TRUE (library->setCurrentPreset (0, 0));
    editor.setBounds (largeLayout.editor);
    controller = std::make_unique<PresetManagerController> (provider, *library, editor, makeStyle());

    const std::string downloads = elsewhere ("").getFullPathName().toStdString();
    const std::string oddFolder = data.root.getFullPathName().toStdString() + "/Voil\xe0";
    // Written through raw paths, since the single byte e9 is not valid UTF-8. The escape ends at
    // the dot because a dot is no hex digit; a following letter from a to f would become part of
    // it. Both files hold complete presets, so the path alone is the ground for refusal.
    writeRawFile (downloads + "/Caf\xe9.vontapreset", makePresetFile (0.45f));
    writeRawFile (oddFolder + "/Imported.vontapreset", makePresetFile (0.45f));
    const auto before = treeSnapshot (data.root);
    // The UTF-8 form of U+FFFD, the character that a message shows in place of a byte that is not
    // text.
    const auto replacement = juce::String::fromUTF8 ("\xef\xbf\xbd");

    // In the third case the given path is plain text and only the working folder is not, so
    // checking the variable's value alone would miss it. shownPath holds just the end of the path
    // for the relative cases.
    struct Case
    {
        const char* what;
        std::string path, workingFolder;
        juce::String shownPath; // as an export's message shows it
    };
    const Case cases[] = {
        { "absolute", downloads + "/Caf\xe9.vontapreset", "", juce::String (downloads) + "/Caf" + replacement + ".vontapreset" },
        { "relative, not text", "Caf\xe9.vontapreset", downloads, "Caf" + replacement + ".vontapreset" },
        { "relative to a working folder that is not text", "Imported.vontapreset", oddFolder, "Imported.vontapreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Changes the working folder only for the cases that name one, and lasts until the end of
        // the pass because both the import and the export resolve their path against it.
        std::optional<ScopedWorkingFolder> working;
        if (! c.workingFolder.empty())
            working.emplace (c.workingFolder);

        {
            ScopedVariable answer (SystemPresetFileDialogs::importFileVariable, c.path);
            controller->importPreset();
        }
        EXPECT_TRUE (provider.received.empty());
        EXPECT_TRUE (library->getCurrentPreset().isValid);
        EXPECT_EQ (library->getCurrentPreset().name, "Mine");

        // Stays set while the export reports its failure, since this variable is also what sends
        // the message to the error stream.
        ScopedVariable answer (SystemPresetFileDialogs::exportFileVariable, c.path);
        ::testing::internal::CaptureStderr();
        controller->exportPreset();
        // The text is decoded as UTF-8 so that the replacement character in it compares equal to
        // the one in shownPath.
        const auto told = juce::String::fromUTF8 (::testing::internal::GetCapturedStderr().c_str());
        EXPECT_EQ (treeSnapshot (data.root), before);
        EXPECT_TRUE (told.startsWith ("Export Preset: The preset could not be written to ")) << told;
        EXPECT_TRUE (told.contains (c.shownPath + ". Nothing was written.")) << told;
    }
}

TEST_F (SystemPresetFileDialogsWindows, AChosenPathThatIsNotTextIsRefused)
{
    // Made as JUCE's browser makes it, bytes as they are.
    const auto odd = data.root.getFullPathName() + juce::String (juce::CharPointer_UTF8 ("/Caf\xe9"));
    // The file exists under these very bytes, so neither refusal can be put down to a missing
    // file.
    writeRawFile (odd.toStdString() + ".vontapreset", makePresetFile (0.45f));
    windows->chosen = juce::File::createFileWithoutCheckingPath (odd + ".vontapreset");

    EXPECT_EQ (dialogs->chooseFileToImport(), std::nullopt);
    EXPECT_EQ (dialogs->chooseFileToExport(), std::nullopt);
    // One message for two refusals: the import gives up silently, while the export tells the user
    // and shows the odd byte as the replacement character.
    EXPECT_EQ (windows->told, (std::vector<juce::String> {
        "Export Preset: The preset could not be written to " + data.root.getFullPathName() + "/Caf"
            + juce::String::fromUTF8 ("\xef\xbf\xbd") + ".vontapreset. Nothing was written." }));
    EXPECT_TRUE (windows->askedToReplace.empty());
}
} // namespace
} // namespace browsertest
