// The archive writer: the exact bytes of the format, and what it refuses.

#include "ArchiveTestReader.h"
#include "ArchiveWriter.h"

#include <gtest/gtest.h>

using VontaAssets::ArchiveWriter;

namespace
{
    juce::MemoryBlock bytesOf (const char* text) { return { text, std::strlen (text) }; }

    std::vector<juce::uint8> asVector (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const juce::uint8*> (block.getData());
        return { p, p + block.getSize() };
    }

    void appendLE (std::vector<juce::uint8>& v, juce::uint32 x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back ((juce::uint8) (x >> (8 * i)));
    }

    void appendName (std::vector<juce::uint8>& v, const char* name)
    {
        std::vector<juce::uint8> field (64, 0);
        std::memcpy (field.data(), name, std::strlen (name));
        v.insert (v.end(), field.begin(), field.end());
    }

    // A unique folder per test, removed afterwards: tests run in parallel, as
    // separate processes, so a name merely free at the time of asking is not enough.
    struct TempFolder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vonta-archive-writer-" + juce::Uuid().toString());
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
    };
}

TEST (ArchiveWriter, LaysOutHeaderIndexAndDataByteForByte)
{
    ArchiveWriter writer;
    ASSERT_TRUE (writer.addEntry ("a.png", bytesOf ("PNGDATA")));
    ASSERT_TRUE (writer.addEntry ("fonts/b.ttf", bytesOf ("xyz")));
    ASSERT_TRUE (writer.addEntry ("empty", {}));

    // Written out by hand: magic "vmar" as 72 61 6D 76, count 3, 24 zero bytes,
    // three names, offsets from 32 + 72 * 3 = 248, sizes, then the data.
    std::vector<juce::uint8> expected = { 0x72, 0x61, 0x6D, 0x76, 3, 0, 0, 0 };
    expected.resize (32, 0);
    appendName (expected, "a.png");
    appendName (expected, "fonts/b.ttf");
    appendName (expected, "empty");
    for (juce::uint32 offset : { 248u, 255u, 258u })
        appendLE (expected, offset);
    for (juce::uint32 size : { 7u, 3u, 0u })
        appendLE (expected, size);
    for (auto c : std::string ("PNGDATAxyz"))
        expected.push_back ((juce::uint8) c);

    EXPECT_EQ (asVector (writer.toMemoryBlock()), expected);
    EXPECT_EQ (writer.getTotalSize(), (juce::int64) expected.size());
}

TEST (ArchiveWriter, AnEmptyArchiveIsItsHeader)
{
    ArchiveWriter writer;
    const std::vector<juce::uint8> expected = { 0x72, 0x61, 0x6D, 0x76, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (asVector (writer.toMemoryBlock()), expected);
}

TEST (ArchiveWriter, RefusesNamesReadersCouldNotFind)
{
    struct Case
    {
        juce::String name;
        bool accepted;
    };
    const Case cases[] = {
        { juce::String::repeatedString ("n", 63), true },  // 63 bytes and the NUL fill the field
        { juce::String::repeatedString ("n", 64), false }, // no room for the NUL
        { "", false },
        { "knob_S_front.png", true },
        { "knob_S_front.png", false },                      // a second one would never be reached
        { "KNOB_S_FRONT.PNG", true },                       // names are case-sensitive
        { juce::String::fromUTF8 ("caf\xc3\xa9.png"), true },
        { juce::String::fromUTF8 ("\xc3\xa9") + juce::String::repeatedString ("n", 62), false }, // 64 bytes of UTF-8
    };

    ArchiveWriter writer;
    int added = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ (writer.addEntry (c.name, bytesOf ("data")), c.accepted) << c.name;
        added += c.accepted ? 1 : 0;
        EXPECT_EQ (writer.getNumEntries(), added) << c.name;
    }

    const auto file = writer.toMemoryBlock();
    const auto index = readArchiveIndex (file);
    ASSERT_TRUE (index.ok) << index.problem;
    ASSERT_EQ ((int) index.entries.size(), added);
    EXPECT_EQ (index.entries[0].name.length(), 63);
    EXPECT_EQ (index.entries[3].name, juce::String::fromUTF8 ("caf\xc3\xa9.png"));
}

TEST (ArchiveWriter, WritesTheFileAndCreatesItsFolder)
{
    TempFolder temp;
    ArchiveWriter writer;
    ASSERT_TRUE (writer.addEntry ("x.bin", bytesOf ("12345")));

    const auto target = temp.folder.getChildFile ("deeper/Assets.vma");
    ASSERT_TRUE (writer.writeTo (target));
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_TRUE (written == writer.toMemoryBlock());

    // Writing again replaces the file rather than appending to it.
    ASSERT_TRUE (writer.writeTo (target));
    EXPECT_EQ (target.getSize(), writer.getTotalSize());
}

TEST (ArchiveWriter, FailsWithoutTouchingAnythingWhenTheFolderIsAFile)
{
    TempFolder temp;
    const auto blocker = temp.folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("keep"));

    ArchiveWriter writer;
    ASSERT_TRUE (writer.addEntry ("x.bin", bytesOf ("12345")));
    EXPECT_FALSE (writer.writeTo (blocker.getChildFile ("Assets.vma")));
    EXPECT_EQ (blocker.loadFileAsString(), "keep");
}
