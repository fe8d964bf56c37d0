// vonta-host reads only regular files of a sane size: a FIFO, a folder, a device
// or a huge file as its events or state is refused at once.

#include "../OddInputs.h"
#include "../ToolProcess.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

TEST (HostInputFiles, OnlyRegularFilesWithinTheLimitAreRead)
{
    const HostTest::TempFolder folder;
    const auto events = folder.write ("events.txt", "10 on 60 100\n");
    const auto out = folder.file ("out.wav");
    const juce::StringArray render { "render", HostTest::fixtureBundle().getFullPathName(), "--rate", "48000",
                                     "--blocks", "512", "--frames", "1000", "--out", out.getFullPathName() };

    for (const auto& input : OddInputs::make (folder.get(), 64 * 1024 * 1024 + 1))
    {
        for (const char* option : { "--events", "--state-in" })
        {
            SCOPED_TRACE (input.what + " as " + option);
            auto arguments = render;
            if (juce::String (option) == "--state-in")
                arguments.addArray ({ "--events", events.getFullPathName() });
            arguments.addArray ({ option, input.path.getFullPathName() });

            const auto run = ToolProcess::run (VONTA_HOST_EXECUTABLE, arguments, 20000);
            EXPECT_EQ (run.exitCode, 2) << run.output;
            EXPECT_TRUE (run.output.contains (input.reason)) << run.output;
            EXPECT_TRUE (run.output.contains (juce::String (option) == "--events" ? "cannot read events file '"
                                                                                  : "cannot read state file '"))
                << run.output;
            EXPECT_FALSE (out.exists());
        }
    }
}

// Loading a bundle's shared object that is a FIFO would wait for a writer forever.
TEST (HostInputFiles, ABundleWhoseObjectIsAFifoIsNoModule)
{
    const HostTest::TempFolder folder;
    const auto object = folder.file ("Fifo.vst3/Contents/" + HostTest::machineFolderName() + "/Fifo.so");
    ASSERT_TRUE (object.getParentDirectory().createDirectory());
    ASSERT_EQ (::mkfifo (object.getFullPathName().toRawUTF8(), 0600), 0);

    const auto run = ToolProcess::run (VONTA_HOST_EXECUTABLE, { "info", folder.file ("Fifo.vst3").getFullPathName() }, 20000);
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("cannot load " + object.getFullPathName() + ": it is a FIFO, not a regular file"))
        << run.output;
}
