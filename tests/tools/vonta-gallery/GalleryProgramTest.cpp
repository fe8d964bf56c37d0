// vonta-gallery as a program: its errors, its default archive and broken archives.

#include "GalleryTestSupport.h"
#include "../OddInputs.h"

#include "widgets/AssetArchive.h"

#include <cstdint>
#include <vector>

using namespace VontaGallery;
using namespace gallerytest;

TEST (GalleryProgram, BadArgumentsExitNonZeroWithAClearMessageAndTheUsage)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    const Case cases[] = {
        { {}, "--out is required" },
        { { "--archive", VONTA_BUILT_ARCHIVE }, "--out is required" },
        { { "--out" }, "--out needs a path" },
        { { "--out", "x.png", "--out", "y.png" }, "--out given twice" },
        { { "--out", "x.png", "--bogus" }, "unknown argument: --bogus" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto run = runGallery (c.arguments);
        // Exit code 2 marks arguments or an archive path the program refuses. The tests below
        // expect 1 when the sheet cannot be written or the default archive is missing.
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains (juce::String ("vonta-gallery: ") + c.message)) << run.output;
        EXPECT_TRUE (run.output.contains ("usage: vonta-gallery")) << run.output;
    }

    const auto help = runGallery ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("usage: vonta-gallery")) << help.output;
}

TEST (GalleryProgram, AnOutputThatCannotBeWrittenFailsAndLeavesNoFile)
{
    TempFolder temp;
    const auto folderAsOut = temp.folder.getChildFile ("taken");
    ASSERT_TRUE (folderAsOut.createDirectory());

    struct Case
    {
        juce::File out;
        const char* message;
    };
    // The archive is good in both rows, so only the output path can make the run fail.
    const Case cases[] = {
        { temp.folder.getChildFile ("no/such/folder/g.png"), "its folder does not exist" },
        { folderAsOut, "it is a folder" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.out.getFullPathName());
        const auto run = runGallery ({ "--archive", VONTA_BUILT_ARCHIVE, "--out", c.out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains ("cannot write " + c.out.getFullPathName() + ": " + c.message)) << run.output;
    }
    // The program must neither create the missing parent folders nor leave anything inside the
    // folder that was named as the output.
    EXPECT_FALSE (temp.folder.getChildFile ("no").exists());
    EXPECT_EQ (folderAsOut.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// Without --archive the program takes the archive in the folder above its own;
// when there is none it says so rather than drawing a sheet of fallbacks.
TEST (GalleryProgram, FindsTheBuildsArchiveBesideItsToolsFolderOrSaysItIsMissing)
{
    for (bool archiveBeside : { false, true })
    {
        SCOPED_TRACE (archiveBeside ? "archive beside" : "no archive");
        TempFolder temp;
        // The program is copied into a tools folder of its own, so the default archive it looks
        // for falls inside the temporary folder, where the test decides whether it exists.
        const auto tools = temp.folder.getChildFile ("tools");
        ASSERT_TRUE (tools.createDirectory());
        const auto program = tools.getChildFile ("vonta-gallery");
        ASSERT_TRUE (juce::File (VONTA_GALLERY_TOOL).copyFileTo (program));
        // The copy has to be executable whatever permissions the file copy gave it, or it could
        // not be started.
        ASSERT_TRUE (program.setExecutePermission (true));
        if (archiveBeside)
            ASSERT_TRUE (juce::File (VONTA_BUILT_ARCHIVE).copyFileTo (temp.folder.getChildFile ("Assets.vma")));

        const auto out = temp.folder.getChildFile ("g.png");
        const auto run = runProgram (program.getFullPathName(), { "--out", out.getFullPathName() });
        if (! archiveBeside)
        {
            EXPECT_EQ (run.exitCode, 1) << run.output;
            EXPECT_TRUE (run.output.contains ("no asset archive at " + temp.folder.getChildFile ("Assets.vma").getFullPathName()))
                << run.output;
            EXPECT_FALSE (out.exists());
            continue;
        }

        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_FALSE (run.output.contains ("warning")) << run.output;
        const auto sheet = juce::ImageFileFormat::loadFrom (out);
        const auto built = juce::ImageFileFormat::loadFrom (juce::File (VONTA_BUILT_GALLERY));
        ASSERT_TRUE (sheet.isValid());
        EXPECT_EQ (countDifferences (sheet, built, 0), 0) << "the same sheet the build drew from the same archive";
    }
}

// Only a regular file is opened as the archive: a FIFO, a folder, a device or a
// file larger than any archive is refused at once, with no sheet drawn.
TEST (GalleryProgram, AnArchiveThatIsNoRegularFileWithinTheLimitIsRefused)
{
    TempFolder temp;
    // All inputs share this output path, so a sheet drawn by any one of the runs would be noticed.
    const auto out = temp.folder.getChildFile ("g.png");
    for (const auto& input : OddInputs::make (temp.folder, 0x80000000ll))
    {
        SCOPED_TRACE (input.what);
        const auto run = ToolProcess::run (VONTA_GALLERY_TOOL, { "--archive", input.path.getFullPathName(), "--out", out.getFullPathName() },
                                           20000);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("cannot use the asset archive " + input.path.getFullPathName() + ": " + input.reason))
            << run.output;
        EXPECT_FALSE (out.exists());
    }
}

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Writes v at byte offset at, lowest byte first, and grows the buffer with zeros if it is too
// short. 0x766D6172 becomes the bytes 72 61 6D 76.
void putU32 (Bytes& b, size_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize (at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (std::uint8_t) (v >> (8 * i));
}

// An archive index of n entries named after the art, every offset and size as
// given; the file holds the index and extra bytes of data behind it.
Bytes archiveOf (std::uint32_t claimedCount, const std::vector<std::pair<juce::String, std::pair<std::uint32_t, std::uint32_t>>>& entries,
                 size_t dataBytes)
{
    const auto n = (std::uint32_t) entries.size();
    // The index is a 32-byte header, then n names of 64 bytes, n offsets and n sizes of 4 bytes
    // each, which makes 72 bytes per entry. With n = 3 the names start at 32, the offsets at 224,
    // the sizes at 236 and the data at 248.
    Bytes b (32 + 72 * (size_t) n, 0);
    putU32 (b, 0, 0x766D6172);
    // The header's count is independent of the entries really stored, so an index can claim more
    // than it holds: a count of 1000 with no entries needs 72032 bytes, but the file has 32.
    putU32 (b, 4, claimedCount);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const auto name = entries[i].first.toStdString();
        // The zeros already in the buffer pad the name. A name longer than 64 bytes would run into
        // the next slot.
        std::copy (name.begin(), name.end(), b.begin() + 32 + 64 * (long) i);
        putU32 (b, 32 + 64 * (size_t) n + 4 * i, entries[i].second.first);
        putU32 (b, 32 + 68 * (size_t) n + 4 * i, entries[i].second.second);
    }
    b.resize (b.size() + dataBytes, 0x5a);
    return b;
}

// Every image and font the gallery draws, each entry stored as bytes that are
// neither PNG nor a font.
Bytes everythingUndecodable()
{
    std::vector<std::pair<juce::String, std::pair<std::uint32_t, std::uint32_t>>> entries;
    // Offsets depend on the number of entries, so they stay 0 here and are filled in once all
    // names are collected.
    for (const auto& name : galleryAssetNames())
        entries.push_back ({ name, { 0, 0 } });
    const auto n = (std::uint32_t) entries.size();
    const std::uint32_t dataStart = 32 + 72 * n;
    // Each entry gets its own 16 bytes right behind the index: with n = 2 the data starts at 176
    // and the entries lie at 176 and 192, ending at 208. These ranges are all valid, so only
    // decoding can fail.
    for (std::uint32_t i = 0; i < n; ++i)
        entries[i].second = { dataStart + 16 * i, 16 };
    return archiveOf (n, entries, 16 * (size_t) n);
}

struct BrokenArchive
{
    const char* what;
    // With none, no file is written and content is ignored.
    enum Kind { bytes, none } kind;
    Bytes content;
};

// Two rows aim at 32-bit arithmetic. For a count of 0xFFFFFFFF, 32 + 72 * count wraps to -40 as a
// signed value, which would seem to fit the 96-byte file. Offset 0xFFFFFFF0 plus size 16 wraps to
// 0, and read as signed that offset is -16, before the start.
const BrokenArchive brokenArchives[] = {
    { "text, not an archive", BrokenArchive::bytes, { 'n', 'o', 't', ' ', 'v', 'm', 'a', 'r', '\n' } },
    { "shorter than its header", BrokenArchive::bytes, { 0x72, 0x61, 0x6d } },
    { "an entry count whose index overflows", BrokenArchive::bytes, archiveOf (0xFFFFFFFFu, {}, 64) },
    { "an index longer than the file", BrokenArchive::bytes, archiveOf (1000, {}, 0) },
    { "entries pointing past the end or before the start",
      BrokenArchive::bytes,
      archiveOf (3, { { "knob_S_front.png", { 0x7fffff00u, 64 } }, { "xy_active.png", { 0xFFFFFFF0u, 16 } },
                      { "fonts/overpass-regular.ttf", { 300, 0x7fffffffu } } }, 8) },
    { "every entry undecodable", BrokenArchive::bytes, everythingUndecodable() },
    { "no file", BrokenArchive::none, {} },
};

// GoogleTest finds this through the namespace of BrokenArchive, so it must stay beside the type.
// It prints the description in place of the object's raw bytes.
void PrintTo (const BrokenArchive& archive, std::ostream* os) { *os << archive.what; }

class GalleryOnBrokenArchive : public ::testing::TestWithParam<BrokenArchive>
{
};
} // namespace

// An archive the program cannot use is no reason to fail: the sheet is drawn
// with every widget's fallback, exactly as from an archive without entries.
TEST_P (GalleryOnBrokenArchive, DrawsTheFallbacksInEveryCell)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto archiveFile = temp.folder.getChildFile ("Assets.vma");
    // In the "no file" case the path is still passed on. An archive named with --archive but
    // absent leads to fallbacks and exit code 0, unlike the missing default archive above.
    if (c.kind == BrokenArchive::bytes)
        ASSERT_TRUE (archiveFile.replaceWithData (c.content.data(), c.content.size()));

    const auto out = temp.folder.getChildFile ("g.png");
    const auto run = runGallery ({ "--archive", archiveFile.getFullPathName(), "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("none of the art could be read from " + archiveFile.getFullPathName())) << run.output;

    const auto sheet = juce::ImageFileFormat::loadFrom (out);
    ASSERT_TRUE (sheet.isValid());
    const auto layout = layoutSheet();
    // The cell areas below are coordinates in this layout, so they only fit a sheet of exactly its
    // size.
    ASSERT_EQ (sheet.getWidth(), layout.width);
    ASSERT_EQ (sheet.getHeight(), layout.height);

    AssetArchive archive (archiveFile.getFullPathName());
    int compared = 0;
    for (const auto& cell : layout.cells)
    {
        EXPECT_TRUE (cellShowsSomething (sheet, cell, archive));
        // Cells drawn with assets are not skipped for good: they are compared as the twins of the
        // cells without assets.
        if (cell.setup.withAssets)
            continue;
        // With no readable art, asking for assets must make no difference, so the twin that has
        // them enabled has to match this cell exactly.
        const auto twin = twinOf (layout, cell, true);
        ASSERT_TRUE (twin.has_value());
        EXPECT_EQ (countDifferences (partOf (sheet, twin->stageArea), partOf (sheet, cell.stageArea), 0), 0)
            << describe (*twin) << " is not drawn like its no-assets twin";
        ++compared;
    }
    // Without this, a layout lacking cells without assets would pass with nothing compared.
    EXPECT_GT (compared, 0);
}

INSTANTIATE_TEST_SUITE_P (Archives, GalleryOnBrokenArchive, ::testing::ValuesIn (brokenArchives),
                          [] (const ::testing::TestParamInfo<BrokenArchive>& info)
                          {
                              // Test names may hold only letters, digits and underscores and must
                              // be unique, so other characters are dropped and the index goes in
                              // front: "text, not an archive" becomes 0_text_not_an_archive.
                              const auto words = juce::String (info.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz ");
                              return (juce::String (info.index) + "_" + words.replace (" ", "_")).toStdString();
                          });
