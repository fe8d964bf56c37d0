// vonta-presets reads its table only from a regular file of a sane size: a FIFO,
// a folder, a device or a huge file is refused at once.

#include "../tools/OddInputs.h"
#include "../tools/ToolProcess.h"

#include <unistd.h>

#include <gtest/gtest.h>

TEST (PresetsTool, ATableThatIsNoRegularFileWithinTheLimitIsRefused)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vonta-presets-tool-" + juce::String (getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto out = folder.getChildFile ("Factory Presets");

    for (const auto& input : OddInputs::make (folder, 64 * 1024 * 1024 + 1))
    {
        SCOPED_TRACE (input.what);
        const auto run = ToolProcess::run (VONTA_PRESETS_TOOL, { "--table", input.path.getFullPathName(),
                                                                "--out", out.getFullPathName() }, 20000);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("cannot read the table " + input.path.getFullPathName() + ": " + input.reason))
            << run.output;
        EXPECT_FALSE (out.exists());
    }
    folder.deleteRecursively();
}
