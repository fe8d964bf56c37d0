// Vonta's editor opened by vonta-host as a host opens it, on an X display of
// the test's own: the picture is the size the editor says it has, and shows
// more than a blank window, at its own size, at the small one, and at the whole
// layout any other size asked for ends at.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class VontaEditor : public testing::Test
    {
    protected:
        VontaEditor()
        {
            // The editor reads its art from the product folder under the data root.
            const auto product = folder.file ("data").getChildFile ("Vellmarck").getChildFile ("Vonta");
            product.getChildFile ("appdata").createDirectory();
            juce::File (VONTA_FACTORY_TREE).getChildFile ("Factory Presets")
                .copyDirectoryTo (product.getChildFile ("Factory Presets"));
            juce::File (VONTA_BUILT_ARCHIVE).copyFileTo (product.getChildFile ("appdata").getChildFile ("Assets.vma"));
        }

        static std::string bundle()
        {
            // .../Vonta.vst3/Contents/x86_64-linux/Vonta.so
            return juce::File (VONTA_HOST_FIXTURE_OBJECT).getParentDirectory().getParentDirectory()
                       .getParentDirectory().getFullPathName().toStdString();
        }

        HostTest::PrivateDisplay display;
        HostTest::TempFolder folder;
    };
}

TEST_F (VontaEditor, ThePictureHasThePrintedSizeAndIsNotBlank)
{
    ASSERT_TRUE (display.isRunning()) << "Xvfb did not start";
    struct Case
    {
        const char* what;
        std::vector<std::string> size;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { "its own size", {}, { 1024, 335 } },
        { "the small layout", { "--width", "570", "--height", "177" }, { 570, 177 } },
        { "narrower than the small layout", { "--width", "400", "--height", "100" }, { 570, 177 } },
        // Sizes no layout fills end at the whole layout their width picks:
        // the large one when wider than 1000.
        { "the large width, the small height", { "--width", "1024", "--height", "177" }, { 1024, 335 } },
        { "just wider than 1000", { "--width", "1010", "--height", "250" }, { 1024, 335 } },
        { "between the layouts", { "--width", "900", "--height", "300" }, { 570, 177 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto& size = c.size;
        folder.file ("out.png").deleteFile();
        std::vector<std::string> args { "editor", bundle(), "--out", "out.png" };
        args.insert (args.end(), size.begin(), size.end());
        const auto run = HostTest::runHost (args, folder.get(),
                                            { display.environment(),
                                              "VONTA_DATA_ROOT=" + folder.file ("data").getFullPathName().toStdString() });
        ASSERT_TRUE (run.exited) << "signal " << run.signal;
        ASSERT_EQ (run.exitCode, 0) << run.err;

        const auto printed = HostTest::printedEditorSize (run.out);
        ASSERT_EQ (printed, c.expected) << run.out;
        const auto picture = HostTest::readPng (folder.file ("out.png"));
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), printed.x);
        EXPECT_EQ (picture.getHeight(), printed.y);
        EXPECT_GT (HostTest::countColours (picture), 16u);
    }
}
