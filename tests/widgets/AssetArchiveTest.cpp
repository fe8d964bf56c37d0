#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"

#include <cstring>

using namespace widgettest;

namespace
{
class AssetArchiveTest : public ::testing::Test
{
protected:
    juce::String writeArchive (const Bytes& bytes) { return folder.write ("Assets.vma", bytes); }

    // Overwrites bytes of the archive file in place, as another program might.
    void patchFile (size_t position, const Bytes& bytes)
    {
        juce::FileOutputStream out (folder.file ("Assets.vma"));
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition ((juce::int64) position));
        out.write (bytes.data(), bytes.size());
    }

    static Bytes fetched (AssetArchive& archive, const char* name, bool* found = nullptr)
    {
        int size = -1;
        const void* data = archive.getEntry (name, size);

        if (found != nullptr)
            *found = data != nullptr;

        if (data == nullptr)
        {
            EXPECT_EQ (size, 0) << name;
            return {};
        }

        EXPECT_GE (size, 0);
        auto* p = static_cast<const std::uint8_t*> (data);
        return Bytes (p, p + size);
    }

    static bool isMissing (AssetArchive& archive, const char* name)
    {
        int size = -1;
        const void* data = archive.getEntry (name, size);
        return data == nullptr && size == 0;
    }

    TempFolder folder;
};

const std::string name63 (63, 'n');
const std::string name64 (64, 'n');
} // namespace

TEST_F (AssetArchiveTest, ValidArchiveReadsEveryEntryByteForByte)
{
    const std::vector<ArchiveEntry> entries {
        { "vonta/bg.png", toBytes ("background bytes") },
        { "fonts/overpass-regular.ttf", Bytes (3000, 0xab) },
        { name63, toBytes ("longest name") },
        { "x", { 0, 1, 2, 0, 255 } },
        { "Dup", toBytes ("first") },
        { "Dup", toBytes ("second") },
    };
    AssetArchive archive (writeArchive (makeArchive (entries)));

    struct Case
    {
        std::string request;
        bool present;
        Bytes expected;
    };
    const std::vector<Case> cases {
        { "vonta/bg.png", true, entries[0].data },
        { "fonts/overpass-regular.ttf", true, entries[1].data },
        { name63, true, entries[2].data },
        { "x", true, entries[3].data },
        { "Dup", true, toBytes ("first") }, // the first of equal names wins
        { "VONTA/BG.PNG", false, {} },      // case-sensitive
        { "vonta/bg", false, {} },          // a prefix is not the name
        { "vonta/bg.png ", false, {} },
        { name64, false, {} },              // longer than any stored name can be
        { "", false, {} },
        { "missing.png", false, {} },
    };

    for (const auto& c : cases)
    {
        bool found = false;
        const auto bytes = fetched (archive, c.request.c_str(), &found);
        EXPECT_EQ (found, c.present) << c.request;
        EXPECT_EQ (bytes, c.expected) << c.request;
    }
}

TEST_F (AssetArchiveTest, EntriesMayShareBytesAndLieAnywhere)
{
    // Data out of order, with a gap and one block shared by two names.
    auto bytes = makeArchive ({ { "a", toBytes ("AAAA") }, { "b", toBytes ("BB") }, { "c", {} } });
    const auto dataStart = (std::uint32_t) indexSize (3);
    bytes.insert (bytes.end(), { 'g', 'a', 'p', 'C', 'C', 'C' });
    putU32 (bytes, offsetField (3, 0), dataStart + 4); // a -> "BB"
    putU32 (bytes, sizeField (3, 0), 2);
    putU32 (bytes, offsetField (3, 1), dataStart + 4); // b -> "BB" as well
    putU32 (bytes, offsetField (3, 2), dataStart + 9); // c -> "CCC" after the gap
    putU32 (bytes, sizeField (3, 2), 3);

    AssetArchive archive (writeArchive (bytes));
    EXPECT_EQ (fetched (archive, "a"), toBytes ("BB"));
    EXPECT_EQ (fetched (archive, "b"), toBytes ("BB"));
    EXPECT_EQ (fetched (archive, "c"), toBytes ("CCC"));
}

TEST_F (AssetArchiveTest, ArchiveWithoutEntriesFindsNothing)
{
    AssetArchive archive (writeArchive (makeArchive ({})));
    EXPECT_TRUE (isMissing (archive, "vonta/bg.png"));
    EXPECT_TRUE (isMissing (archive, ""));
}

TEST_F (AssetArchiveTest, FetchedEntryIsCachedUntilReleased)
{
    const auto bytes = makeArchive ({ { "a.bin", toBytes ("original") }, { "b.bin", toBytes ("other") } });
    AssetArchive archive (writeArchive (bytes));

    int size = 0;
    const void* first = archive.getEntry ("a.bin", size);
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (size, 8);

    // Change the stored bytes behind the archive's back: a cached entry does not
    // read the file again.
    patchFile (indexSize (2), toBytes ("replaced"));
    int again = 0;
    EXPECT_EQ (archive.getEntry ("a.bin", again), first);
    EXPECT_EQ (again, 8);
    EXPECT_EQ (std::memcmp (first, "original", 8), 0);

    // Releasing names that were never fetched leaves the cache alone.
    archive.releaseEntry ("b.bin");
    archive.releaseEntry ("never.bin");
    EXPECT_EQ (archive.getEntry ("a.bin", again), first);
    EXPECT_EQ (std::memcmp (first, "original", 8), 0);

    // After a release the next fetch reads the file again.
    archive.releaseEntry ("a.bin");
    EXPECT_EQ (fetched (archive, "a.bin"), toBytes ("replaced"));
}

TEST_F (AssetArchiveTest, EmptyEntryIsPresentWithSizeZero)
{
    AssetArchive archive (writeArchive (makeArchive ({ { "empty.png", {} } })));
    int size = -1;
    EXPECT_NE (archive.getEntry ("empty.png", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_FALSE (loadAssetImage (archive, "empty.png").isValid());
}

TEST_F (AssetArchiveTest, UnopenableArchivesHaveNoEntries)
{
    const auto folderPath = folder.file ("a-folder");
    ASSERT_TRUE (folderPath.createDirectory());

    const std::vector<juce::String> paths {
        {},
        folder.file ("does-not-exist.vma").getFullPathName(),
        folderPath.getFullPathName(),
    };

    for (const auto& path : paths)
    {
        AssetArchive archive (path);
        EXPECT_TRUE (isMissing (archive, "vonta/bg.png")) << path;
        EXPECT_FALSE (loadAssetImage (archive, "vonta/bg.png").isValid()) << path;
        EXPECT_TRUE (loadAssetFont (archive, "fonts/overpass-regular.ttf") == juce::Font()) << path;
    }
}

TEST_F (AssetArchiveTest, FilesThatAreNotArchivesHaveNoEntries)
{
    auto wrongMagic = makeArchive ({ { "a", toBytes ("data") } });
    wrongMagic[0] = 'V';
    auto bigEndianMagic = makeArchive ({ { "a", toBytes ("data") } });
    putU32 (bigEndianMagic, 0, 0x72616D76);

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases {
        { "empty file", {} },
        { "three bytes", { 0x72, 0x61, 0x6D } },
        { "magic without count", { 0x72, 0x61, 0x6D, 0x76 } },
        { "seven bytes", { 0x72, 0x61, 0x6D, 0x76, 1, 0, 0 } },
        { "wrong magic", wrongMagic },
        { "magic in the other byte order", bigEndianMagic },
    };

    for (const auto& c : cases)
    {
        AssetArchive archive (writeArchive (c.bytes));
        EXPECT_TRUE (isMissing (archive, "a")) << c.what;
    }
}

TEST_F (AssetArchiveTest, IndexThatDoesNotFitTheFileLeavesNoEntries)
{
    // Each case starts from a valid one-entry archive and breaks its count or its
    // length; the entry's name and data stay where a one-entry index puts them.
    const auto valid = makeArchive ({ { "a.png", toBytes ("payload") } });

    const auto withCount = [&] (std::uint32_t count)
    {
        auto b = valid;
        putU32 (b, 4, count);
        return b;
    };

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases {
        // 32 + 72 n wraps in 32 bits to 104, the size of the real one-entry index.
        { "count whose index size wraps to a small one", withCount (536870913u) },
        { "count of 2^32 - 1", withCount (0xffffffffu) },
        // 32 + 72 n lies between 2^31 and 2^32: negative as a signed size.
        { "index size at or above 2^31", withCount (29826162u) },
        { "index one entry longer than the file", withCount (2) },
        { "index exactly one byte longer than the file",
          [&] { auto b = withCount (1); b.resize (indexSize (1) - 1); return b; }() },
        { "file shorter than its header", [] { Bytes b; putU32 (b, 0, 0x766D6172); putU32 (b, 4, 0); b.resize (20); return b; }() },
    };

    for (const auto& c : cases)
    {
        AssetArchive archive (writeArchive (c.bytes));
        EXPECT_TRUE (isMissing (archive, "a.png")) << c.what;
        EXPECT_FALSE (loadAssetImage (archive, "a.png").isValid()) << c.what;
    }

    // The untouched archive does read.
    AssetArchive archive (writeArchive (valid));
    EXPECT_EQ (fetched (archive, "a.png"), toBytes ("payload"));
}

TEST_F (AssetArchiveTest, EntryOutsideTheFileIsMissingAndOthersStillRead)
{
    const auto valid = makeArchive ({ { "bad", toBytes ("bad data") }, { "good", toBytes ("good data") } });
    const auto fileLength = (std::uint32_t) valid.size();

    struct Case
    {
        const char* what;
        std::uint32_t offset;
        std::uint32_t size;
        bool readable;
    };
    const std::vector<Case> cases {
        { "negative offset", 0xffffffffu, 4, false },
        { "most negative offset", 0x80000000u, 4, false },
        { "negative size", (std::uint32_t) indexSize (2), 0xfffffff0u, false },
        { "offset at the end", fileLength, 1, false },
        { "offset past the end", fileLength + 100, 1, false },
        { "data one byte past the end", fileLength - 4, 5, false },
        { "largest size", 0, 0x7fffffffu, false },
        { "offset plus size beyond 2^31", 0x7ffffff0u, 0x7ffffff0u, false },
        // The limits themselves are valid.
        { "data ending exactly at the end", fileLength - 4, 4, true },
        { "empty data at the end", fileLength, 0, true },
        { "data from offset 0", 0, 4, true },
    };

    for (const auto& c : cases)
    {
        auto bytes = valid;
        putU32 (bytes, offsetField (2, 0), c.offset);
        putU32 (bytes, sizeField (2, 0), c.size);
        AssetArchive archive (writeArchive (bytes));

        bool found = false;
        const auto data = fetched (archive, "bad", &found);
        EXPECT_EQ (found, c.readable) << c.what;

        if (c.readable)
            EXPECT_EQ (data, Bytes (bytes.begin() + c.offset, bytes.begin() + c.offset + c.size)) << c.what;
        else
            EXPECT_TRUE (isMissing (archive, "bad")) << c.what << " (a failure is not cached)";

        EXPECT_EQ (fetched (archive, "good"), toBytes ("good data")) << c.what;
    }
}

TEST_F (AssetArchiveTest, EntryCutShortAfterOpeningIsMissing)
{
    const auto bytes = makeArchive ({ { "a", toBytes ("complete") }, { "b", Bytes (100, 7) } });
    AssetArchive archive (writeArchive (bytes));

    // The file shrinks after the index was read: the read of b returns fewer bytes
    // than its size, and a partial entry is no entry.
    {
        juce::FileOutputStream out (folder.file ("Assets.vma"));
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition ((juce::int64) bytes.size() - 50));
        ASSERT_TRUE (out.truncate().wasOk());
    }
    EXPECT_TRUE (isMissing (archive, "b"));
    EXPECT_EQ (fetched (archive, "a"), toBytes ("complete"));
}

TEST_F (AssetArchiveTest, StoredNameWithoutNulMatchesNothing)
{
    // The unterminated name is followed by an empty name, so a compare that runs on
    // past the 64 bytes would find its "NUL" there and match a 64-byte request.
    auto bytes = makeArchive ({ { name64, toBytes ("unterminated") }, { "", toBytes ("empty name") }, { "good", toBytes ("fine") } });
    ASSERT_EQ (std::memchr (bytes.data() + nameField (0), 0, 64), nullptr);
    ASSERT_EQ (bytes[nameField (1)], 0);

    AssetArchive archive (writeArchive (bytes));
    EXPECT_TRUE (isMissing (archive, name64.c_str()));
    EXPECT_TRUE (isMissing (archive, name63.c_str()));
    EXPECT_EQ (fetched (archive, "good"), toBytes ("fine"));

    // The same as the last entry, where the name runs straight into the offsets.
    auto last = makeArchive ({ { "good", toBytes ("fine") }, { name64, toBytes ("unterminated") } });
    AssetArchive lastArchive (writeArchive (last));
    EXPECT_TRUE (isMissing (lastArchive, name64.c_str()));
    EXPECT_EQ (fetched (lastArchive, "good"), toBytes ("fine"));
}

TEST_F (AssetArchiveTest, ImagesDecodeAndAreReleasedAfterLoading)
{
    // Two PNGs padded to one length, so either fits the same index.
    auto red = pngOf (6, 4, juce::Colours::red);
    auto blue = pngOf (6, 4, juce::Colours::blue);
    const auto length = std::max (red.size(), blue.size());
    red.resize (length, 0);
    blue.resize (length, 0);

    AssetArchive archive (writeArchive (makeArchive ({ { "img.png", red }, { "junk.png", toBytes ("not an image") } })));

    const auto first = loadAssetImage (archive, "img.png");
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 6);
    EXPECT_EQ (first.getHeight(), 4);
    EXPECT_EQ (pixel (first, 2, 2), 0xffff0000u);

    // Image bytes are not kept: a second load reads the file again.
    patchFile (indexSize (2), blue);
    const auto second = loadAssetImage (archive, "img.png");
    ASSERT_TRUE (second.isValid());
    EXPECT_EQ (pixel (second, 2, 2), 0xff0000ffu);

    // An entry that does not decode gives a null image and is released as well.
    EXPECT_FALSE (loadAssetImage (archive, "junk.png").isValid());
    patchFile (indexSize (2) + length, toBytes ("NOT AN IMAGE"));
    EXPECT_EQ (fetched (archive, "junk.png"), toBytes ("NOT AN IMAGE"));

    EXPECT_FALSE (loadAssetImage (archive, "missing.png").isValid());
}

TEST_F (AssetArchiveTest, FontsComeFromTheirBytesAndStayCached)
{
    const auto regular = fontFile ("Overpass_400Regular.ttf");
    ASSERT_FALSE (regular.empty());

    AssetArchive archive (writeArchive (makeArchive ({ { "fonts/overpass-regular.ttf", regular } })));
    const auto font = loadAssetFont (archive, "fonts/overpass-regular.ttf");
    EXPECT_EQ (font.getTypefaceName(), "Overpass");
    EXPECT_GT (font.getStringWidthFloat ("SPEED"), 0.0f);

    // The font's bytes stay cached: a fetch does not read the file again.
    int size = 0;
    const void* cached = archive.getEntry ("fonts/overpass-regular.ttf", size);
    ASSERT_NE (cached, nullptr);
    patchFile (indexSize (1), Bytes (16, 0));
    int again = 0;
    EXPECT_EQ (archive.getEntry ("fonts/overpass-regular.ttf", again), cached);
    EXPECT_EQ (again, (int) regular.size());
    EXPECT_EQ (std::memcmp (cached, regular.data(), regular.size()), 0);

    // A second load builds a typeface from the cached bytes.
    EXPECT_EQ (loadAssetFont (archive, "fonts/overpass-regular.ttf").getTypefaceName(), "Overpass");

    EXPECT_TRUE (loadAssetFont (archive, "fonts/overpass-semibold.ttf") == juce::Font());
}

TEST_F (AssetArchiveTest, AFontEntryThatIsNoFontGivesTheDefaultFont)
{
    auto truncated = fontFile ("Overpass_400Regular.ttf");
    ASSERT_FALSE (truncated.empty());
    truncated.resize (64);

    struct Case { const char* what; Bytes bytes; };
    const Case cases[] = {
        { "text", toBytes ("NOT A FONT AT ALL, JUST SOME TEXT") },
        { "a font cut short", truncated },
        { "one byte", Bytes (1, 0) },
        { "empty", Bytes() },
    };
    for (const auto& c : cases)
    {
        AssetArchive archive (writeArchive (makeArchive ({ { "fonts/overpass-regular.ttf", c.bytes } })));
        EXPECT_TRUE (loadAssetFont (archive, "fonts/overpass-regular.ttf") == juce::Font()) << c.what;
    }
}
