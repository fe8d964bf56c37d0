/*
 * Converts the preset file header between its fields and bytes one byte at a time, so the layout
 * is the same on every machine; the values read are not judged here.
 */
#include "presets/PresetFileHeader.h"

PresetFileHeader PresetFileHeader::readFrom (const void* bytes) noexcept
{
    const auto* b = static_cast<const char*> (bytes);
    PresetFileHeader header;
    header.magic = juce::ByteOrder::littleEndianInt (b);
    header.productTag = juce::ByteOrder::littleEndianInt (b + 4);
    header.formatVersion = juce::ByteOrder::littleEndianInt (b + 8);
    header.totalLength = juce::ByteOrder::littleEndianInt (b + 12);
    return header;
}

void PresetFileHeader::writeTo (void* bytes) const noexcept
{
    auto* b = static_cast<juce::uint8*> (bytes);
    const juce::uint32 fields[] = { magic, productTag, formatVersion, totalLength };

    // Lowest byte first: 0x01000000 is written as 00 00 00 01.
    for (auto field : fields)
        for (int shift = 0; shift < 32; shift += 8)
            *b++ = (juce::uint8) (field >> shift);
}

void PresetFileHeader::prependTo (juce::MemoryBlock& data, juce::uint32 formatVersion)
{
    PresetFileHeader header;
    header.formatVersion = formatVersion;
    // Taken before the insert, so size is added: 60 bytes of body give 76.
    header.totalLength = (juce::uint32) (data.getSize() + size);

    char bytes[size];
    header.writeTo (bytes);
    data.insert (bytes, size, 0);
}
