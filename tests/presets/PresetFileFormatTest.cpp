/*
 * Pins down which bytes count as a preset and what the library makes of them. A table of cases is
 * run through both the import check and the file check, and further tests cover writing the
 * header, reading listed presets and skipping unsuitable directory entries during a scan. The
 * central setting is the legacy size given to makeLibrary: 36 accepts headerless data of exactly
 * that size, and -1 accepts headerless data of other sizes within limits. Data that starts with
 * the header's magic is judged as a preset file, whatever the legacy size.
 */
#include "PresetTestSupport.h"

#include <sys/stat.h>

using namespace PresetTestSupport;

namespace
{
    class PresetFileFormatTest : public LibraryTest {};

    // Fills the block with 1, 2, 3 and so on, wrapping after 255. It therefore starts with 01 02
    // 03 04, not with the magic, and a shifted or cut body would show up in a comparison.
    juce::MemoryBlock headerless (size_t size)
    {
        juce::MemoryBlock block (size, true);

        for (size_t i = 0; i < size; ++i)
            block[i] = (char) (i + 1);

        return block;
    }

    // Takes its block by value, so the caller's copy stays whole. The length field is not
    // adjusted: a 60-byte file cut to 59 still claims 60.
    juce::MemoryBlock truncated (juce::MemoryBlock block, size_t size)
    {
        block.setSize (size);
        return block;
    }

    struct RuleCase
    {
        const char* what;
        juce::MemoryBlock data;
        // Size at which data without a header is taken; -1 takes sizes from 4 bytes up to the file
        // cap.
        int legacy;
        bool accepted;
        juce::MemoryBlock body; // what is handed on when accepted
    };

    std::vector<RuleCase> ruleCases()
    {
        const auto state = makeState();
        auto magicFirst = headerless (36);
        // These are the first four bytes of a header as they lie in a file. The block has the
        // legacy size of 36, so its refusal shows that the magic rules out the headerless reading.
        std::memcpy (magicFirst.getData(), "lleV", 4);

        // The limits are tested from both sides. The last argument of withHeader shifts the length
        // field, so 1 makes it 61 for 16 + 44 = 60 bytes. A body needs at least one byte behind a
        // header and four without one, and a file of exactly the maximum size still passes.
        return {
            { "preset file", withHeader (state), 36, true, state },
            { "legacy body", headerless (36), 36, true, headerless (36) },
            { "state without header", state, 36, false, {} },
            { "length field 61 in 60 bytes", withHeader (state, 0x566E7461, 0x01000000, 1), 36, false, {} },
            { "length field 59 in 60 bytes", withHeader (state, 0x566E7461, 0x01000000, -1), 36, false, {} },
            { "other product tag", withHeader (state, 0x566E7462), 36, false, {} },
            { "format word not looked at", withHeader (state, 0x566E7461, 0x02000000), 36, true, state },
            { "header without body", withHeader ({}), 36, false, {} },
            { "header and one byte", withHeader (bytesOf ({ 9 })), 36, true, bytesOf ({ 9 }) },
            { "truncated preset file", truncated (withHeader (state), 59), 36, false, {} },
            { "three bytes, any size taken", headerless (3), -1, false, {} },
            { "four bytes, any size taken", headerless (4), -1, true, headerless (4) },
            { "state, any size taken", state, -1, true, state },
            { "headerless data starting with the magic", magicFirst, 36, false, {} },
            { "nothing", {}, 36, false, {} },
            { "nothing, any size taken", {}, -1, false, {} },
            { "largest file read", headerless ((size_t) ProductFolders::maximumFileSize), -1, true,
              headerless ((size_t) ProductFolders::maximumFileSize) },
            { "over the size cap", headerless ((size_t) ProductFolders::maximumFileSize + 1), -1, false, {} },
        };
    }
}

// Imported bytes and files in a preset folder are judged by the same rule, and
// both hand on the same body.
TEST_F (PresetFileFormatTest, AcceptanceRule)
{
    for (const auto& c : ruleCases())
    {
        SCOPED_TRACE (c.what);
        const auto library = makeLibrary (c.legacy);

        const auto imported = library->checkImportedData (c.data.getData(), (int) c.data.getSize());
        // Fatal, because the next lines rely on it; a mismatch ends the whole test, not just this
        // case.
        ASSERT_EQ (imported != nullptr, c.accepted);

        if (imported != nullptr)
            EXPECT_EQ (*imported, c.body);

        // The name ends in .bin, so the accepted cases also show that this check goes by content
        // and not by extension.
        const auto file = data.root.getChildFile ("candidate.bin");
        writeFile (file, c.data);
        EXPECT_EQ (library->isValidPresetFile (file), c.accepted);
    }
}

TEST_F (PresetFileFormatTest, ImportRefusesImpossibleSizes)
{
    // With -1 the sizes would not stand in the way: 8 bytes are enough for headerless data, so the
    // null pointer itself must be what is refused.
    const auto library = makeLibrary (-1);
    const auto state = makeState();
    EXPECT_EQ (library->checkImportedData (state.getData(), -1), nullptr);
    EXPECT_EQ (library->checkImportedData (nullptr, 8), nullptr);
    EXPECT_EQ (library->checkImportedData (nullptr, 0), nullptr);
}

TEST_F (PresetFileFormatTest, HeaderIsWrittenInFront)
{
    const auto library = makeLibrary();
    auto block = makeState();
    // Works in place: the block grows from 44 to 60 bytes, and the length field counts the header
    // too (0x3C = 60).
    library->addPresetHeader (block);

    auto expected = bytesOf ({ 0x6C, 0x6C, 0x65, 0x56, 0x61, 0x74, 0x6E, 0x56,
                               0x00, 0x00, 0x00, 0x01, 0x3C, 0x00, 0x00, 0x00 });
    expected.append (makeState().getData(), 44);
    EXPECT_EQ (block, expected);

    // An empty state still gets a header, with length 0x10 = 16. The acceptance rule above refuses
    // such a file.
    juce::MemoryBlock empty;
    library->addPresetHeader (empty);
    EXPECT_EQ (empty, bytesOf ({ 0x6C, 0x6C, 0x65, 0x56, 0x61, 0x74, 0x6E, 0x56,
                                 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00 }));
}

TEST_F (PresetFileFormatTest, ListedPresetsAreReadAndLoaded)
{
    writeFile (data.factory ("01_Keys").getChildFile ("01_A.vontapreset"), makePresetFile (0.1f));
    writeFile (data.factory ("01_Keys").getChildFile ("02_B.vontapreset"), headerless (36));
    const auto library = makeLibrary();

    ASSERT_NE (library->readPresetFile (0, 0), nullptr);
    // readPresetFile returns the file as it is, header included; loadPresetData returns the body.
    // For a legacy file the two are the same bytes.
    EXPECT_EQ (*library->readPresetFile (0, 0), makePresetFile (0.1f));
    EXPECT_EQ (*library->loadPresetData (0, 0), makeState (0.1f));
    EXPECT_EQ (*library->loadPresetData (0, 1), headerless (36));

    // Category 0 has presets 0 and 1, category 1 is the empty user category and 2 is past the end.
    for (auto [category, preset] : { std::pair { 0, 2 }, { 0, -1 }, { -1, 0 }, { 1, 0 }, { 2, 0 } })
    {
        SCOPED_TRACE (juce::String (category) + "/" + juce::String (preset));
        EXPECT_EQ (library->readPresetFile (category, preset), nullptr);
        EXPECT_EQ (library->loadPresetData (category, preset), nullptr);
    }

    // Changed on disk after the scan: gone, or no longer acceptable.
    data.factory ("01_Keys").getChildFile ("01_A.vontapreset").deleteFile();
    // 40 bytes without a header match neither form. Reading still succeeds because it does not
    // judge the content; loading applies the rule again and refuses.
    writeFile (data.factory ("01_Keys").getChildFile ("02_B.vontapreset"), headerless (40));
    EXPECT_EQ (library->readPresetFile (0, 0), nullptr);
    EXPECT_EQ (library->loadPresetData (0, 0), nullptr);
    EXPECT_NE (library->readPresetFile (0, 1), nullptr);
    EXPECT_EQ (library->loadPresetData (0, 1), nullptr);
}

TEST_F (PresetFileFormatTest, ScanSkipsPipesAndHugeFiles)
{
    // Each would be acceptable by its header or size; a pipe would block the
    // scan and a huge file flood the memory if they were read.
    const auto huge = headerless ((size_t) ProductFolders::maximumFileSize + 16);
    data.user().createDirectory();
    ASSERT_EQ (mkfifo (data.user().getChildFile ("Pipe.vontapreset").getFullPathName().toRawUTF8(), 0600), 0);
    writeFile (data.user().getChildFile ("Huge.vontapreset"), withHeader (huge));
    writeFile (data.user().getChildFile ("Fine.vontapreset"), makePresetFile());
    // A folder may carry the extension as well and must not be listed as a preset.
    data.user().getChildFile ("Folder.vontapreset").createDirectory();

    // Repeated with -1 because that setting accepts far more content: the pipe and the huge file
    // have to be skipped there too.
    for (int legacy : { 36, -1 })
    {
        const auto library = makeLibrary (legacy);
        EXPECT_EQ (presetNames (library->getCategories().getLast()).joinIntoString ("|"), "Fine");
    }
}
