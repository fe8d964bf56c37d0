// A preset-browser session on Vonta's editor, played through vonta-host with real
// clicks and keys on a display of the test's own: what lands on disk is what a
// person at the screen asked for.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
    class VontaPresetSession : public testing::Test
    {
    protected:
        VontaPresetSession()
        {
            product().getChildFile ("appdata").createDirectory();
            product().getChildFile ("User Presets").createDirectory();
            juce::File (VONTA_FACTORY_TREE).getChildFile ("Factory Presets")
                .copyDirectoryTo (product().getChildFile ("Factory Presets"));
            juce::File (VONTA_BUILT_ARCHIVE).copyFileTo (product().getChildFile ("appdata").getChildFile ("Assets.vma"));
            product().getChildFile ("Factory Presets/03_Tremolo/02_Slow Pan.vontapreset")
                .copyFileTo (folder.file ("Imported Tone.vontapreset"));
        }

        juce::File product() const { return folder.file ("data").getChildFile ("Vellmarck").getChildFile ("Vonta"); }
        juce::File myPad() const { return product().getChildFile ("User Presets").getChildFile ("My Pad.vontapreset"); }

        HostTest::Run play (std::vector<std::string> steps)
        {
            std::vector<std::string> args { "editor", bundle(), "--out", "out.png" };
            args.insert (args.end(), steps.begin(), steps.end());
            return HostTest::runHost (args, folder.get(),
                                      { display.environment(),
                                        "VONTA_DATA_ROOT=" + folder.file ("data").getFullPathName().toStdString(),
                                        "VONTA_IMPORT_FILE=" + folder.file ("Imported Tone.vontapreset").getFullPathName().toStdString(),
                                        "VONTA_EXPORT_FILE=" + folder.file ("exported").getFullPathName().toStdString() });
        }

        static std::string bundle()
        {
            return juce::File (VONTA_HOST_FIXTURE_OBJECT).getParentDirectory().getParentDirectory()
                       .getParentDirectory().getFullPathName().toStdString();
        }

        HostTest::PrivateDisplay display;
        HostTest::TempFolder folder;
    };

    // Window coordinates in the large layout.
    const std::string bar = "880,16", dimmed = "300,200", saveAs = "818,37", load = "896,37",
                      exportButton = "967,37", nameField = "950,170", trash = "984,88", confirmDelete = "953,205";
}

TEST_F (VontaPresetSession, SavesDeletesImportsAndExportsAsClicked)
{
    ASSERT_TRUE (display.isRunning()) << "Xvfb did not start";

    // Open the browser, Save as..., replace "INIT" by "My Pad", Return.
    auto run = play ({ "--click", bar, "--wait", "300", "--click", saveAs, "--wait", "300",
                       "--click", nameField, "--wait", "100",
                       "--key", "backspace", "--key", "backspace", "--key", "backspace", "--key", "backspace",
                       "--type", "My Pad", "--wait", "200", "--key", "return", "--wait", "300" });
    ASSERT_TRUE (run.exited) << "signal " << run.signal;
    ASSERT_EQ (run.exitCode, 0) << run.err;
    ASSERT_TRUE (myPad().existsAsFile()) << run.out;
    EXPECT_EQ (myPad().getSize(), 60);

    // A new instance starts on INIT: show the user category, delete "My Pad" after
    // the confirmation, import a file and export the state.
    run = play ({ "--click", bar, "--wait", "300", "--click", "780,184", "--wait", "300",
                  "--click", trash, "--wait", "300", "--click", confirmDelete, "--wait", "300",
                  "--click", load, "--wait", "300", "--click", exportButton, "--wait", "300",
                  "--click", dimmed, "--wait", "200" });
    ASSERT_TRUE (run.exited) << "signal " << run.signal;
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_FALSE (myPad().exists()) << run.out;

    // The import set the imported file's values; the export wrote them back whole.
    const auto exported = folder.file ("exported.vontapreset");
    ASSERT_TRUE (exported.existsAsFile()) << run.out;
    juce::MemoryBlock written, imported;
    exported.loadFileAsData (written);
    folder.file ("Imported Tone.vontapreset").loadFileAsData (imported);
    EXPECT_EQ (written.getSize(), 60u);
    EXPECT_EQ (written, imported);
}

// Preset files and a factory category of names that are not UTF-8, as an
// archive made on another system leaves them: the plug-in is created beside
// them, the browser opened, the categories shown and the preset next to them
// saved under a new name, all in the sanitized build without a report. The
// odd files stay exactly as they were.
TEST_F (VontaPresetSession, NamesThatAreNotUtf8AreLeftAloneBesideASession)
{
    ASSERT_TRUE (display.isRunning()) << "Xvfb did not start";

    namespace fs = std::filesystem;
    const fs::path productPath (product().getFullPathName().toStdString());
    const auto preset = productPath / "Factory Presets" / "03_Tremolo" / "02_Slow Pan.vontapreset";
    std::vector<fs::path> odd;
    for (const auto& name : { std::string ("Voil\xe0"), std::string ("Caf\xe9"), std::string ("a\xc0\xaf" "b") })
    {
        odd.push_back (productPath / "User Presets" / (name + ".vontapreset"));
        odd.push_back (productPath / "Factory Presets" / "03_Tremolo" / ("09_" + name + ".vontapreset"));
        odd.push_back (productPath / "Factory Presets" / ("00_" + name) / "01_Hidden.vontapreset");
    }
    for (const auto& path : odd)
    {
        fs::create_directories (path.parent_path());
        fs::copy_file (preset, path);
    }
    fs::copy_file (preset, productPath / "User Presets" / "Valid.vontapreset");

    // Open the browser, show the tremolo category and then the user category,
    // pick the one preset listed there, Save as... "Next to Valid", Return.
    auto run = play ({ "--click", bar, "--wait", "300", "--click", "780,136", "--wait", "300",
                       "--click", "780,184", "--wait", "300", "--click", "900,88", "--wait", "300",
                       "--click", saveAs, "--wait", "300", "--click", nameField, "--wait", "100",
                       "--type", " 2", "--wait", "200", "--key", "return", "--wait", "300" });
    ASSERT_TRUE (run.exited) << "signal " << run.signal << "\n" << run.err;
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err.find ("ERROR: AddressSanitizer"), std::string::npos) << run.err;
    EXPECT_TRUE (product().getChildFile ("User Presets/Valid 2.vontapreset").existsAsFile()) << run.out;

    const auto contents = [] (const fs::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    };
    for (const auto& path : odd)
        EXPECT_EQ (contents (path), contents (preset)) << path.lexically_relative (productPath).string();
}
