/*
 * Parses an archive held in memory: a 32-byte header, then all names in 64-byte fields, then all
 * offsets, then all sizes, then the data. readArchiveIndex stops at the first broken rule and says
 * which one; entryBytes then copies out the data of an entry it accepted.
 */
#pragma once

// A deliberately strict, independent reader of asset archives for the tests:
// every count, offset and size is checked against the real file length.

#include <juce_core/juce_core.h>

#include <vector>

struct ArchiveTestEntry
{
    juce::String name;
    juce::int64 offset = 0;
    juce::int64 size = 0;
};

// ok turns true only after the last entry has passed. After a failure, problem holds the reason
// and entries may hold those read before it.
struct ArchiveTestIndex
{
    bool ok = false;
    juce::String problem;
    juce::uint32 count = 0;
    juce::int64 indexSize = 0;
    std::vector<ArchiveTestEntry> entries;
};

// Does no bounds check: the caller must know that four bytes exist at this position.
inline juce::uint32 readLittleEndian32 (const juce::MemoryBlock& file, juce::int64 at)
{
    const auto* p = static_cast<const juce::uint8*> (file.getData()) + at;
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

inline ArchiveTestIndex readArchiveIndex (const juce::MemoryBlock& file)
{
    ArchiveTestIndex index;
    const auto length = (juce::int64) file.getSize();
    auto fail = [&index] (const juce::String& why) { index.problem = why; return index; };

    if (length < 32)
        return fail ("shorter than its header");
    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    if (bytes[0] != 0x72 || bytes[1] != 0x61 || bytes[2] != 0x6D || bytes[3] != 0x76)
        return fail ("no vmar magic");
    for (int i = 8; i < 32; ++i)
        if (bytes[i] != 0)
            return fail ("reserved byte " + juce::String (i) + " is not 0");

    index.count = readLittleEndian32 (file, 4);
    // 72 is a 64-byte name plus a 4-byte offset and a 4-byte size, so three entries end at 248.
    // The 64-bit arithmetic keeps a huge count from wrapping round to a small size that would pass
    // the next test.
    index.indexSize = 32 + 72 * (juce::int64) index.count;
    if (index.indexSize > length)
        return fail ("index longer than the file");

    for (juce::int64 i = 0; i < (juce::int64) index.count; ++i)
    {
        const auto* field = reinterpret_cast<const char*> (bytes + 32 + 64 * i);
        const auto* nul = static_cast<const char*> (std::memchr (field, 0, 64));
        if (nul == nullptr)
            return fail ("name " + juce::String (i) + " has no NUL");
        for (auto* p = nul; p < field + 64; ++p)
            if (*p != 0)
                return fail ("name " + juce::String (i) + " has bytes after its NUL");

        ArchiveTestEntry e;
        e.name = juce::String::fromUTF8 (field, (int) (nul - field));
        // With three entries the offsets start at 224 and the sizes at 236. The signed cast turns
        // values from 0x80000000 up negative, so the range test below rejects them, and its sum
        // cannot overflow in 64 bits.
        e.offset = (juce::int32) readLittleEndian32 (file, 32 + 64 * (juce::int64) index.count + 4 * i);
        e.size = (juce::int32) readLittleEndian32 (file, 32 + 68 * (juce::int64) index.count + 4 * i);
        if (e.offset < index.indexSize || e.size < 0 || e.offset + e.size > length)
            return fail ("entry " + e.name + " lies outside the file's data");
        index.entries.push_back (e);
    }
    index.ok = true;
    return index;
}

// Returns a copy. The entry must come from a successful index of this same file, as its range is
// not checked again.
inline juce::MemoryBlock entryBytes (const juce::MemoryBlock& file, const ArchiveTestEntry& e)
{
    return { static_cast<const char*> (file.getData()) + e.offset, (size_t) e.size };
}
