/*
 * Checks the binary state a processor writes and reads, and how it ties in with the preset
 * library. The layout is nine 4-byte parameter values, then two words at bytes 36 and 40, then, in
 * the host's form only, the hashes of the current preset's category and name at bytes 44 and 48.
 * The flag passed to writeState and readState leaves those hashes out, as for a preset body. The
 * tests build such blocks by hand, feed them in, and look at the values, the words, the selected
 * preset and the change messages that result.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterTable.h"

using namespace ProcessorTestSupport;

namespace
{
    class ProcessorState : public testing::Test
    {
    protected:
        // The generated factory tree, so "Factory Presets" / "INIT" is found at start-up.
        DataRoot data { true };
        // Declared after the data root because the processor looks for its start-up preset while
        // being constructed, so the files must exist by then.
        VontaAudioProcessor processor;

        PresetLibrary& library() { return *processor.getPresetLibrary(); }

        std::vector<float> values()
        {
            std::vector<float> v;
            for (auto* p : processor.getParameterList())
                v.push_back (valueOf (p));
            return v;
        }

        // Goes through the host-notifying setter in steps of 0.01, so 0.3 gives 0.30 up to 0.38.
        void setValues (float first)
        {
            for (int i = 0; i < 9; ++i)
                processor.getParameterList()[i]->setValueNotifyingHost (first + 0.01f * (float) i);
        }

        // Nine values, then the given words.
        static juce::MemoryBlock state (float first, std::initializer_list<juce::uint32> words)
        {
            // Values rise in steps of 0.05: a first value of 0.1 ends at 0.5. The block holds 36
            // bytes plus 4 for each word, so two words give 44 and four give 52.
            juce::MemoryBlock b;
            for (int i = 0; i < 9; ++i)
                appendFloat (b, first + 0.05f * (float) i);
            for (auto w : words)
                appendWord (b, w);
            return b;
        }

        // Uses the same arithmetic as state(), so the floats can be compared exactly; change both
        // together. The first value must not exceed 0.6, or the last would pass 1 and be clamped
        // on reading.
        static std::vector<float> expectedValues (float first)
        {
            std::vector<float> v;
            for (int i = 0; i < 9; ++i)
                v.push_back (first + 0.05f * (float) i);
            return v;
        }
    };
}

TEST_F (ProcessorState, TheDefaultStateIsTheTableDefaultsThenTwoZeroWords)
{
    juce::MemoryBlock written;
    processor.writeState (written, true);

    juce::MemoryBlock golden;
    for (const auto& row : ParameterTable::rows)
        appendFloat (golden, row.normalisedDefault);
    appendWord (golden, 0);
    appendWord (golden, 0);
    EXPECT_EQ (written, golden);
    // The golden block is built from the table and would follow a changed default. This literal
    // pins the first three values and their byte order, on which stored states depend.
    EXPECT_EQ (juce::String::toHexString (golden.getData(), 12, 0), "3333333f9a99993e0ad7a33d");
}

TEST_F (ProcessorState, TheHostStateNamesTheCurrentPresetByItsTwoHashes)
{
    // A valid selection is needed here, since the hashes are written only then.
    ASSERT_TRUE (library().getCurrentPreset().isValid) << "INIT is selected at start-up";

    juce::MemoryBlock host;
    processor.getStateInformation (host);
    // Asserted before the words are read, because a shorter block would have nothing at bytes 44
    // and 48.
    ASSERT_EQ (host.getSize(), (size_t) VontaAudioProcessor::stateWithPresetSize);
    EXPECT_EQ ((juce::int32) wordAt (host, 44), juce::String ("Factory Presets").hashCode());
    EXPECT_EQ ((juce::int32) wordAt (host, 48), juce::String ("INIT").hashCode());

    // Without a valid current preset the identity is left out.
    library().invalidateCurrentPreset();
    juce::MemoryBlock withoutPreset;
    processor.getStateInformation (withoutPreset);
    EXPECT_EQ (withoutPreset.getSize(), (size_t) VontaAudioProcessor::stateSize);
}

TEST_F (ProcessorState, WritingAppendsToWhatTheBlockHolds)
{
    juce::MemoryBlock block;
    // The 16 bytes stand for content already in the block. Writing must leave them alone and add
    // its 44 after them, which makes 60 and puts the first value at byte 16.
    block.setSize (16, true);
    block[0] = 'V';
    processor.writeState (block, true);
    ASSERT_EQ (block.getSize(), 60u);
    EXPECT_EQ (block[0], 'V');
    EXPECT_EQ (floatAt (block, 16), ParameterTable::rows[0].normalisedDefault);
}

TEST_F (ProcessorState, ValuesThatAreNotNumbersAreWrittenAsTheirDefaults)
{
    // The host sets a parameter's value directly; the parameter clamps infinities
    // but keeps a NaN.
    auto& list = processor.getParameterList();
    // The cast calls the base class's public setValue, the route a host takes, which does not
    // notify anyone.
    static_cast<juce::AudioProcessorParameter*> (list[0])->setValue (std::numeric_limits<float>::quiet_NaN());
    static_cast<juce::AudioProcessorParameter*> (list[5])->setValue (-std::numeric_limits<float>::quiet_NaN());
    // An ordinary value among the bad ones shows that the replacement works per parameter and does
    // not reset the whole set.
    list[3]->setValueNotifyingHost (0.25f);

    std::vector<float> expected;
    for (const auto& row : ParameterTable::rows)
        expected.push_back (row.normalisedDefault);
    expected[3] = 0.25f;

    // Both forms must replace the NaNs. The size is only a lower bound because the host's form may
    // carry the hashes as well.
    for (const bool withoutPresetIds : { true, false })
    {
        juce::MemoryBlock written;
        processor.writeState (written, withoutPresetIds);
        ASSERT_GE (written.getSize(), (size_t) VontaAudioProcessor::stateSize);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ (floatAt (written, 4 * i), expected[i]) << "parameter " << i << (withoutPresetIds ? ", preset body" : ", host state");
    }
}

TEST_F (ProcessorState, ReadingFollowsTheSizeAndTheStoredWords)
{
    // The last three fields say what a read must do: replace the parameter values, replace the two
    // words, and send a change message.
    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool withoutPresetIds;
        bool valuesTaken, wordsTaken, changeMessage;
    };
    // The words are taken only as a pair, with the first from 0 to 8 and the second 0. If either
    // is out of range, both old words stay and no change message is sent, yet the nine values have
    // already been applied. A body that ends after the values counts as complete, so it does send
    // the message. 0xFFFFFFFF is read as signed, hence -1.
    const Case cases[] = {
        { "legacy 36-byte body", state (0.1f, {}), true, true, false, true },
        { "44 bytes, words 3 and 0", state (0.1f, { 3, 0 }), true, true, true, true },
        { "44 bytes, word 1 of 8", state (0.1f, { 8, 0 }), true, true, true, true },
        { "44 bytes, word 1 of 9", state (0.1f, { 9, 0 }), true, true, false, false },
        { "44 bytes, word 1 of -1", state (0.1f, { 0xFFFFFFFFu, 0 }), true, true, false, false },
        { "44 bytes, word 2 of 1", state (0.1f, { 0, 1 }), true, true, false, false },
    };
    for (const auto& c : cases)
    {
        // A new instance for each row keeps one row's words and pending messages out of the next.
        VontaAudioProcessor p;
        ChangeCounter changes (p);
        // Non-default words first, to see whether they are replaced.
        p.readState (state (0.5f, { 5, 0 }).getData(), 44, true);
        // Flushes the message caused by the preparing read, then clears the count, so that only
        // the read under test is counted.
        changes.deliver();
        changes.count = 0;

        p.readState (c.data.getData(), (int) c.data.getSize(), c.withoutPresetIds);

        std::vector<float> got;
        for (auto* param : p.getParameterList())
            got.push_back (valueOf (param));
        EXPECT_EQ (got, expectedValues (c.valuesTaken ? 0.1f : 0.5f)) << c.what;
        // The word at byte 36 is looked up only if it should have been taken, so the 36-byte body
        // is never read past its end. Otherwise the prepared 5 must still be there.
        EXPECT_EQ (p.getReservedWord1(), c.wordsTaken ? (juce::int32) wordAt (c.data, 36) : 5) << c.what;
        EXPECT_EQ (p.getReservedWord2(), c.wordsTaken ? (juce::int32) wordAt (c.data, 40) : 0) << c.what;
        EXPECT_EQ (changes.deliver(), c.changeMessage ? 1 : 0) << c.what;
    }
}

TEST_F (ProcessorState, ShortDataTurnsMissingValuesIntoZero)
{
    // Ten bytes: two values, then two bytes that the third read consumes.
    auto data = state (0.2f, {});
    // Cuts the block in the middle of the third value. That incomplete read has to give 0, not a
    // number made of half its bytes, and the reads after it find nothing and give 0 too.
    data.setSize (10);
    ChangeCounter changes (processor);
    // The hashes are asked for here, but the data ends before them, which must not count as a
    // preset that cannot be found.
    processor.readState (data.getData(), 10, false);

    const auto v = values();
    EXPECT_FLOAT_EQ (v[0], 0.2f);
    EXPECT_FLOAT_EQ (v[1], 0.25f);
    for (size_t i = 2; i < 9; ++i)
        EXPECT_EQ (v[i], 0.0f) << i;
    EXPECT_EQ (changes.deliver(), 1);
    EXPECT_TRUE (library().getCurrentPreset().isValid) << "nothing after the values: the selection stays";
}

TEST_F (ProcessorState, ValuesThatAreNotNumbersBecomeDefaultsAndTheRestIsClamped)
{
    auto data = state (0.1f, { 0, 0 });
    // These overwrite the first five values. NaN and both infinities become the table default,
    // while finite values are clamped, 1.5 to 1 and -0.5 to 0. The sixth value is left as built,
    // 0.1 + 5 * 0.05 = 0.35.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1.5f, -0.5f };
    for (int i = 0; i < 5; ++i)
        std::memcpy (static_cast<char*> (data.getData()) + 4 * i, &bad[i], 4);

    processor.readState (data.getData(), (int) data.getSize(), true);
    const auto v = values();
    EXPECT_EQ (v[0], ParameterTable::rows[0].normalisedDefault);
    EXPECT_EQ (v[1], ParameterTable::rows[1].normalisedDefault);
    EXPECT_EQ (v[2], ParameterTable::rows[2].normalisedDefault);
    EXPECT_EQ (v[3], 1.0f);
    EXPECT_EQ (v[4], 0.0f);
    EXPECT_FLOAT_EQ (v[5], 0.35f);
}

TEST_F (ProcessorState, AHostRestoreReselectsThePresetByItsHashes)
{
    const auto categories = library().getCategories();
    int keys = -1;
    for (const auto& c : categories)
        if (c.displayName == "Classic Keys")
            keys = c.index;
    ASSERT_GE (keys, 0);
    // The reference points into the local copy of the categories, so it stays valid while the
    // selection changes below. The category needs at least two presets.
    const auto& target = categories.getReference (keys).presets.getReference (1);

    struct Case { const char* what; juce::MemoryBlock data; bool withoutPresetIds; bool expectValid; juce::String expectName; };
    // Hashes that match nothing make the selection invalid but leave its name as it was. In the
    // 48-byte row the missing preset hash reads as 0, which matches no preset in that category
    // even though the category itself exists.
    const Case cases[] = {
        { "hashes of an existing preset",
          state (0.1f, { 0, 0, (juce::uint32) juce::String ("Classic Keys").hashCode(), (juce::uint32) target.name.hashCode() }),
          false, true, target.name },
        { "hashes of no preset", state (0.1f, { 0, 0, 1234, 5678 }), false, false, "INIT" },
        { "a preset body never touches the selection",
          state (0.1f, { 0, 0, 1234, 5678 }), true, true, "INIT" },
        { "48 bytes: a category hash and a preset hash of 0",
          state (0.1f, { 0, 0, (juce::uint32) juce::String ("Classic Keys").hashCode() }), false, false, "INIT" },
    };
    for (const auto& c : cases)
    {
        // Each row must start from a valid INIT. Otherwise the row that expects an untouched
        // selection would find the invalid one left by the row before it.
        ASSERT_TRUE (library().setCurrentPresetByName ("Factory Presets", "INIT"));
        processor.readState (c.data.getData(), (int) c.data.getSize(), c.withoutPresetIds);
        const auto current = library().getCurrentPreset();
        EXPECT_EQ (current.isValid, c.expectValid) << c.what;
        EXPECT_EQ (current.name, c.expectName) << c.what;
    }
}

TEST_F (ProcessorState, AStateSavedFromOneInstanceRestoresAFreshOne)
{
    ASSERT_TRUE (library().setCurrentPresetByName ("Stage", "Growl"));
    setValues (0.3f);
    // This read decides what is saved: values from 0.30 to 0.70 and a first word of 7. It is read
    // as a preset body, so the selection made above stays.
    processor.readState (state (0.3f, { 7, 0 }).getData(), 44, true);

    juce::MemoryBlock host;
    processor.getStateInformation (host);

    // Starts with its own selection and finds the saved preset by its hashes, which works because
    // both instances use the same data root.
    VontaAudioProcessor fresh;
    fresh.setStateInformation (host.getData(), (int) host.getSize());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (valueOf (fresh.getParameterList()[i]), valueOf (processor.getParameterList()[i])) << i;
    EXPECT_EQ (fresh.getReservedWord1(), 7);
    const auto current = fresh.getPresetLibrary()->getCurrentPreset();
    EXPECT_TRUE (current.isValid);
    EXPECT_EQ (current.name, "Growl");

    // Saving the restored instance must give the same bytes, so values, words and hashes all
    // survive the round trip unchanged.
    juce::MemoryBlock again;
    fresh.getStateInformation (again);
    EXPECT_EQ (again, host);
}

// A plain test, because the fixture would create the factory tree. The name INIT is there even
// when no such preset was found, so code must check isValid and not the name. The host state then
// ends after the two words.
TEST (ProcessorStartUp, WithoutFactoryPresetsTheCurrentPresetIsAnInvalidINIT)
{
    DataRoot data { false };
    VontaAudioProcessor processor;
    const auto current = processor.getPresetLibrary()->getCurrentPreset();
    EXPECT_FALSE (current.isValid);
    EXPECT_EQ (current.name, "INIT");

    juce::MemoryBlock host;
    processor.getStateInformation (host);
    EXPECT_EQ (host.getSize(), (size_t) VontaAudioProcessor::stateSize);
}
