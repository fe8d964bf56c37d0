#pragma once

#include <juce_core/juce_core.h>

// The 16 bytes in front of every preset file's body, four little-endian u32.
struct PresetFileHeader
{
    static constexpr juce::uint32 expectedMagic = 0x56656C6C;      // "lleV" on disk
    static constexpr juce::uint32 expectedProductTag = 0x566E7461; // the plug-in code, "atnV" on disk
    static constexpr juce::uint32 currentFormatVersion = 0x01000000;
    static constexpr size_t size = 16;

    juce::uint32 magic = expectedMagic;
    juce::uint32 productTag = expectedProductTag;
    juce::uint32 formatVersion = currentFormatVersion; // ignored when reading
    juce::uint32 totalLength = 0;                      // header and body in bytes

    // Reads the four fields from at least `size` bytes.
    static PresetFileHeader readFrom (const void* bytes) noexcept;

    // Writes the four fields into `size` bytes.
    void writeTo (void* bytes) const noexcept;

    // Puts a header that describes the block in front of its bytes, in place.
    static void prependTo (juce::MemoryBlock& data, juce::uint32 formatVersion);
};
