#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace VontaAssets
{

// Collects named entries and lays them out as one asset archive: a 32-byte
// header (magic "vmar", entry count, 24 reserved bytes), the table of 64-byte
// NUL-terminated names, the offset table and the size table, then every entry's
// bytes back to back in the order they were added. All integers little-endian.
class ArchiveWriter
{
public:
    static constexpr juce::uint32 magic = 0x766D6172;
    static constexpr int headerSize = 32;
    static constexpr int nameFieldSize = 64;
    static constexpr int maxNameBytes = nameFieldSize - 1;
    // Readers take offsets and sizes as signed 32-bit values.
    static constexpr juce::int64 maxArchiveBytes = 0x7fffffff;

    // False, and nothing added, for an empty name, one longer than 63 bytes of
    // UTF-8, a name already added, or an entry that would push the
    // archive past 2^31 - 1 bytes. Names compare byte for byte.
    bool addEntry (const juce::String& name, const juce::MemoryBlock& data);

    int getNumEntries() const { return (int) entries.size(); }

    // The index size for n entries: header, names, offsets and sizes.
    static juce::int64 indexSizeFor (juce::int64 numEntries) { return headerSize + 72 * numEntries; }

    // Size of the archive file as it would be written now.
    juce::int64 getTotalSize() const;

    // The complete archive file.
    juce::MemoryBlock toMemoryBlock() const;

    // Writes the archive through a temporary file that then replaces the target,
    // so a failed run never leaves a half-written archive behind. False when the
    // folder cannot be created or any write fails.
    bool writeTo (const juce::File& file) const;

private:
    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
    };

    std::vector<Entry> entries;
};

} // namespace VontaAssets
