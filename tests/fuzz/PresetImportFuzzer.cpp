// Preset bytes from anywhere: an imported file, or a file dropped into the user
// folder. The library accepts exactly what the preset data rule accepts, hands
// out the body the rule describes, lists the file exactly when it accepts it,
// and the processor reads any accepted body without touching the preset choice.

#include "ProcessorFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace FuzzSupport;

namespace
{
    constexpr juce::uint32 presetMagic = 0x56656C6C;
    constexpr juce::uint32 productTag = 0x566E7461;
    constexpr int headerSize = 16;
    const char* const fileName = "Fuzzed";

    // The rule, written out on its own: a header naming the product and the
    // exact size, or a headerless body of the legacy size.
    enum class Verdict { refused, headerless, withHeader };

    Verdict judge (const std::uint8_t* data, size_t size, int legacySize)
    {
        if (size < 4 || (juce::int64) size > ProductFolders::maximumFileSize)
            return Verdict::refused;
        if (wordAt (data, 0) != presetMagic)
            return (legacySize == -1 || size == (size_t) (juce::int64) legacySize) ? Verdict::headerless : Verdict::refused;
        if (size >= 17 && wordAt (data, 4) == productTag && wordAt (data, 12) == size)
            return Verdict::withHeader;
        return Verdict::refused;
    }

    juce::String describe (Verdict v)
    {
        return v == Verdict::refused ? "refused" : (v == Verdict::headerless ? "a headerless body" : "data with a header");
    }

    bool sameEntry (const PresetEntry& a, const PresetEntry& b)
    {
        return a.isValid == b.isValid && a.name == b.name && a.index == b.index
               && a.categoryIndex == b.categoryIndex && a.isUserPreset == b.isUserPreset && a.filePath == b.filePath;
    }

    // readState on the preset road: the values from the body (missing ones 0),
    // the words only when the reader accepts them, the preset choice untouched.
    void expectBodyRead (VontaAudioProcessor& processor, const juce::MemoryBlock& body)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (body.getData());
        const size_t size = body.getSize();
        const PresetEntry before = processor.getPresetLibrary()->getCurrentPreset();
        const auto word1Before = processor.getReservedWord1();
        const auto word2Before = processor.getReservedWord2();

        processor.readState (body.getData(), (int) size, true);

        const auto& parameters = processor.getParameterList();
        for (int i = 0; i < parameters.size(); ++i)
        {
            const float value = valueOf (parameters[i]);
            expect (isNormalised (value), "value " + juce::String (i) + " after reading the body is " + FuzzSupport::describe (value));
            const size_t at = 4 * (size_t) i;
            const float stored = at + 4 <= size ? floatAt (bytes, at) : 0.0f;
            if (std::isfinite (stored))
                expect (value == juce::jlimit (0.0f, 1.0f, stored),
                        "value " + juce::String (i) + " is " + FuzzSupport::describe (value) + " from " + FuzzSupport::describe (stored));
        }

        const auto word = [&] (size_t at) { return at + 4 <= size ? (juce::int32) wordAt (bytes, at) : 0; };
        const bool wordsTaken = size > 36 && (juce::uint32) word (36) <= 8 && word (40) == 0;
        const auto word1 = wordsTaken ? word (36) : word1Before;
        const auto word2 = wordsTaken ? word (40) : word2Before;
        expect (processor.getReservedWord1() == word1 && processor.getReservedWord2() == word2,
                "words after reading the body are " + juce::String (processor.getReservedWord1()) + ", "
                    + juce::String (processor.getReservedWord2()) + ", expected " + juce::String (word1) + ", " + juce::String (word2));

        expect (sameEntry (processor.getPresetLibrary()->getCurrentPreset(), before),
                "reading a preset body changed the current preset");
    }

    struct Session
    {
        Session()
            : processor (makeProcessor (48000.0, 512)),
              file (dataRoot().user().getChildFile (juce::String (fileName) + "." + processor->getPresetFileExtension()))
        {
        }

        std::unique_ptr<VontaAudioProcessor> processor;
        juce::File file;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // One processor for the whole run: each input is judged on its own, and
    // the checks below hold whatever the inputs before it left behind.
    static Session session;
    auto& processor = *session.processor;
    auto& library = *processor.getPresetLibrary();

    const Verdict verdict = judge (data, size, processor.getLegacyPresetSize());
    const juce::MemoryBlock expectedBody = verdict == Verdict::withHeader ? juce::MemoryBlock (data + headerSize, size - headerSize)
                                         : verdict == Verdict::headerless ? juce::MemoryBlock (data, size)
                                                                          : juce::MemoryBlock();

    // Import.
    const std::unique_ptr<juce::MemoryBlock> imported = library.checkImportedData (data, (int) size);
    expect ((imported != nullptr) == (verdict != Verdict::refused),
            "import " + juce::String (imported != nullptr ? "accepted" : "refused") + " what the rule judges " + describe (verdict));
    if (imported != nullptr)
        expect (*imported == expectedBody, "imported body differs from bytes " + juce::String (verdict == Verdict::withHeader ? headerSize : 0) + " on");

    // The same bytes as a file in the user folder.
    expect (session.file.replaceWithData (data, size), "cannot write " + session.file.getFullPathName());
    expect (library.isValidPresetFile (session.file) == (verdict != Verdict::refused),
            "the file check disagrees with the rule, which judges it " + describe (verdict));

    const int user = library.getUserCategoryIndex();
    expect (user >= 0 && library.scanCategory (user), "no user category to scan");
    const PresetEntry listed = library.findPresetByName (fileName, user);
    expect (listed.isValid == (verdict != Verdict::refused),
            "the file is " + juce::String (listed.isValid ? "" : "not ") + "listed, the rule judges it " + describe (verdict));

    if (listed.isValid)
    {
        const std::unique_ptr<juce::MemoryBlock> raw = library.readPresetFile (user, listed.index);
        expect (raw != nullptr && *raw == juce::MemoryBlock (data, size), "the listed file's bytes read back differently");

        const std::unique_ptr<juce::MemoryBlock> loaded = library.loadPresetData (user, listed.index);
        expect (loaded != nullptr && *loaded == expectedBody, "the listed preset's body differs from the import's");
    }

    if (imported != nullptr)
        expectBodyRead (processor, *imported);
    return 0;
}
