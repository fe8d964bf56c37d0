/*
 * Checks the generated factory presets against the text table they are meant to match, and the
 * parser and file writer for that table. The library tests copy the generated folder into a test's
 * own product folder, build a PresetLibrary on it and compare names, order and bytes with a fresh
 * parse of the table. The table tests need no folders: they feed short texts to the parser and
 * compare a written preset with bytes put together by hand. The generated tree must have been
 * built beforehand, or the library tests stop in their set-up.
 */
#include "PresetTestSupport.h"

#include "FactoryPresetTable.h"
#include "processor/ParameterTable.h"

#include <set>

using namespace PresetTestSupport;

namespace
{
    const juce::File generatedTree (VONTA_FACTORY_TREE);
    const juce::File presetTable (VONTA_FACTORY_TABLE);

    // The generated "Factory Presets" folder copied into a test's own product folder.
    class FactoryPresetsTest : public LibraryTest
    {
    protected:
        // This is SetUp and not a constructor because ASSERT_TRUE returns from the function it
        // stands in, which a constructor does not allow. A fatal failure here also keeps the test
        // body from running on an empty folder.
        void SetUp() override
        {
            ASSERT_TRUE (generatedTree.getChildFile ("Factory Presets").isDirectory())
                << "build the vonta-factory-presets target first";
            data.product().createDirectory();
            ASSERT_TRUE (generatedTree.getChildFile ("Factory Presets").copyDirectoryTo (data.factory()));
        }
    };

    // A parse failure is recorded without stopping the test, and whatever was filled in is
    // returned; callers assert the number of categories before indexing.
    std::vector<FactoryPresetTable::Category> parseTable (const juce::String& text)
    {
        std::vector<FactoryPresetTable::Category> categories;
        juce::String error;
        EXPECT_TRUE (FactoryPresetTable::parse (text, categories, error)) << error;
        return categories;
    }

    // Expects a refusal and hands back the message, so that callers can check the reason as well
    // as the fact.
    juce::String parseError (const juce::String& text)
    {
        std::vector<FactoryPresetTable::Category> categories;
        juce::String error;
        EXPECT_FALSE (FactoryPresetTable::parse (text, categories, error)) << text;
        return error;
    }
}

//==============================================================================
// The generated factory library

TEST_F (FactoryPresetsTest, InitHoldsTheParameterDefaults)
{
    // The last of the four header words is the size of the whole file: 0x3C = 60, from 16 header
    // bytes, nine floats (36) and two closing words (8).
    auto expected = bytesOf ({ 0x6C, 0x6C, 0x65, 0x56, 0x61, 0x74, 0x6E, 0x56,
                               0x00, 0x00, 0x00, 0x01, 0x3C, 0x00, 0x00, 0x00 });

    for (const auto& row : ParameterTable::rows)
    {
        juce::uint32 bits;
        // The float's bits are copied unchanged into a word, so the file must match the defaults
        // bit for bit, not just nearly.
        std::memcpy (&bits, &row.normalisedDefault, 4);
        appendU32 (expected, bits);
    }

    appendU32 (expected, 0);
    appendU32 (expected, 0);

    EXPECT_EQ (readFile (data.factory ("01_Factory Presets").getChildFile ("01_INIT.vontapreset")), expected);

    // And the processor's start-up selection finds it.
    const auto library = makeLibrary();
    ASSERT_TRUE (library->setCurrentPresetByName ("Factory Presets", "INIT"));
    const auto current = library->getCurrentPreset();
    // The prefixes "01_" put both the folder and the file first, hence position 0 / 0.
    EXPECT_EQ (current.categoryIndex, 0);
    EXPECT_EQ (current.index, 0);
}

TEST_F (FactoryPresetsTest, TheLibraryListsTheTableInOrder)
{
    const auto table = parseTable (presetTable.loadFileAsString());
    const auto library = makeLibrary();
    expectConsistent (*library);
    const auto categories = library->getCategories();

    // One more than the table has: the library adds the user category at the end, and the loop
    // below leaves it out.
    ASSERT_EQ ((size_t) categories.size(), table.size() + 1);
    // A set drops duplicates, so two presets with the same values would leave fewer bodies than
    // files.
    std::set<juce::String> bodies;
    int files = 0;

    for (size_t c = 0; c < table.size(); ++c)
    {
        const auto& category = categories.getReference ((int) c);
        SCOPED_TRACE (category.displayName);
        EXPECT_EQ (category.displayName, table[c].name);
        ASSERT_EQ ((size_t) category.presets.size(), table[c].presets.size());

        for (size_t p = 0; p < table[c].presets.size(); ++p)
        {
            EXPECT_EQ (category.presets[(int) p].name, table[c].presets[p].name);

            const auto body = library->loadPresetData ((int) c, (int) p);
            ASSERT_NE (body, nullptr);
            // The library hands on the preset without its 16-byte header: 60 - 16 = 44.
            ASSERT_EQ (body->getSize(), 44u);
            EXPECT_EQ (std::memcmp (body->getData(), table[c].presets[p].values.data(), 36), 0);
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (body->begin() + 36), 0u);
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (body->begin() + 40), 0u);
            // Takes the 36 parameter bytes alone; the two words behind them have just been checked
            // to be zero and could not tell presets apart.
            bodies.insert (juce::String::toHexString (body->getData(), 36, 0));
        }

        files += (int) table[c].presets.size();
    }

    EXPECT_EQ ((int) bodies.size(), files); // no two presets alike

    int onDisk = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (data.factory(), true, "*", juce::File::findFiles))
        onDisk += entry.getFile().getFileName().isNotEmpty() ? 1 : 0;

    EXPECT_EQ (onDisk, files); // nothing but the table's presets
}

//==============================================================================
// The table

TEST (FactoryPresetTable, ReadsNamesValuesAndDefaults)
{
    // Covers the freedoms of the format in one text: comment and blank lines, spaces around fields
    // or none, and "defaults" in place of nine numbers. The second Keys line comes after Pads but
    // joins the first Keys category, so two categories come out, in order of first appearance.
    const auto categories = parseTable ("# comment\n"
                                        "\n"
                                        "Keys | Soft  | 0 0.5 1 0.25 0.125 0 0 0 1\n"
                                        "Pads | Wide  | defaults\n"
                                        "  Keys|Hard_Edge|1 1 1 1 1 1 1 1 1  \n");
    ASSERT_EQ (categories.size(), 2u);
    EXPECT_EQ (categories[0].name, "Keys");
    ASSERT_EQ (categories[0].presets.size(), 2u);
    EXPECT_EQ (categories[0].presets[0].name, "Soft");
    // 0.5 and 0.125 are exact in binary, so equality without a tolerance is right here.
    EXPECT_EQ (categories[0].presets[0].values[1], 0.5f);
    EXPECT_EQ (categories[0].presets[0].values[4], 0.125f);
    EXPECT_EQ (categories[0].presets[1].name, "Hard_Edge");
    EXPECT_EQ (categories[1].presets[0].values[8], ParameterTable::rows[8].normalisedDefault);
}

TEST (FactoryPresetTable, RefusesWhatCannotBecomeAFactoryPreset)
{
    // A valid set of values to append, which leaves the name as the one thing a case can be
    // refused for.
    const char* const nine = " | 0 0 0 0 0 0 0 0 0";
    struct Case { juce::String text; const char* problem; };
    // The second field is a part of the expected message. Values are counted from 1 and must lie
    // in 0 to 1: the 1.5 in ninth place is reported as "value 9".
    const Case cases[] = {
        { "Keys | Soft", "expected" },
        { "Keys | Soft | 0 0 0 0 0 0 0 0 0 | x", "expected" },
        { "Keys | Soft | 0 0 0 0 0 0 0 0", "found 8 values" },
        { "Keys | Soft | 0 0 0 0 0 0 0 0 0 0", "found 10 values" },
        { "Keys | Soft | 0 0 0 0 0 0 0 0 1.5", "value 9" },
        { "Keys | Soft | 0 0 0 0 -0.1 0 0 0 0", "value 5" },
        { "Keys | Soft | 0 0 x 0 0 0 0 0 0", "value 3" },
        { "Keys | Soft | 0 0 nan 0 0 0 0 0 0", "value 3" },
        { "Mr. Keys | Soft" + juce::String (nine), "listed as" }, // a folder loses its last extension
        { " | Soft" + juce::String (nine), "empty" },
        { "Keys | " + juce::String (nine), "empty" },
        { "Keys | a/b" + juce::String (nine), "file name" },
        { "Keys | CON" + juce::String (nine), "file name" },
        { "Keys | Soft" + juce::String (nine) + "\nKeys | soft" + nine, "twice" },
        { "# nothing here\n", "no presets" },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (parseError (c.text).contains (c.problem)) << c.text << " -> " << parseError (c.text);

    EXPECT_TRUE (parseError ("# one\nKeys | Soft | 2 0 0 0 0 0 0 0 0").startsWith ("line 2: "));
}

TEST (FactoryPresetTable, PresetFilesAreHeaderStateAndZeroWords)
{
    FactoryPresetTable::Preset preset;
    preset.values = { 0.5f, 0, 0, 0, 0, 0, 0, 0, 1.0f };
    const auto file = FactoryPresetTable::makePresetFile (preset);

    auto expected = bytesOf ({ 0x6C, 0x6C, 0x65, 0x56, 0x61, 0x74, 0x6E, 0x56,
                               0x00, 0x00, 0x00, 0x01, 0x3C, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x3F });
    // Seven zero floats take 28 bytes between the 0.5 (0x3F000000) and the 1.0 (0x3F800000), both
    // stored low byte first. With the header and the closing words that is 16 + 4 + 28 + 4 + 8 =
    // 60.
    expected.append (juce::MemoryBlock (28, true).getData(), 28);
    expected.append (bytesOf ({ 0x00, 0x00, 0x80, 0x3F }).getData(), 4);
    expected.append (juce::MemoryBlock (8, true).getData(), 8);
    EXPECT_EQ (file, expected);
}
