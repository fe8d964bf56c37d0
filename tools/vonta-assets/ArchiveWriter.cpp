/*
 * Gathers named byte blocks in memory and serialises them into one archive. addEntry enforces the
 * limits on names and total size, and the layout code relies on them without checking again. Size
 * accounting and offsets both rest on indexSizeFor, so the tables written must match that formula.
 */
#include "ArchiveWriter.h"

namespace VontaAssets
{

namespace
{
    void appendLittleEndian (juce::MemoryOutputStream& out, juce::uint32 value)
    {
        const juce::uint8 bytes[4] = { (juce::uint8) (value & 0xff), (juce::uint8) ((value >> 8) & 0xff),
                                       (juce::uint8) ((value >> 16) & 0xff), (juce::uint8) ((value >> 24) & 0xff) };
        out.write (bytes, sizeof (bytes));
    }
}

bool ArchiveWriter::addEntry (const juce::String& name, const juce::MemoryBlock& data)
{
    const auto nameBytes = (int) name.getNumBytesAsUTF8();
    if (nameBytes == 0 || nameBytes > maxNameBytes)
        return false;

    // Readers compare names byte for byte, so a second entry of the same name
    // could never be reached.
    for (const auto& e : entries)
        if (std::strcmp (e.name.toRawUTF8(), name.toRawUTF8()) == 0)
            return false;

    // The new entry costs 72 index bytes besides its data: a 64-byte name, a 4-byte offset and a
    // 4-byte size. Staying within the limit keeps the 32-bit casts in toMemoryBlock lossless.
    const auto grown = getTotalSize() + 72 + (juce::int64) data.getSize();
    if (grown > maxArchiveBytes)
        return false;

    entries.push_back ({ name, data });
    return true;
}

juce::int64 ArchiveWriter::getTotalSize() const
{
    auto total = indexSizeFor ((juce::int64) entries.size());
    for (const auto& e : entries)
        total += (juce::int64) e.data.getSize();
    return total;
}

juce::MemoryBlock ArchiveWriter::toMemoryBlock() const
{
    const auto n = (juce::uint32) entries.size();
    juce::MemoryOutputStream out ((size_t) getTotalSize());

    appendLittleEndian (out, magic);
    appendLittleEndian (out, n);
    out.writeRepeatedByte (0, headerSize - 8);

    for (const auto& e : entries)
    {
        // addEntry caps names at 63 bytes, so the copy fits and the zero-filled field keeps a
        // terminating NUL.
        char field[nameFieldSize] = {};
        std::memcpy (field, e.name.toRawUTF8(), e.name.getNumBytesAsUTF8());
        out.write (field, sizeof (field));
    }

    // Offsets count from the start of the archive. Entries of 10 and 5 bytes give an index of 32 +
    // 2 * 72 = 176, hence offsets 176 and 186.
    auto offset = indexSizeFor (n);
    for (const auto& e : entries)
    {
        appendLittleEndian (out, (juce::uint32) offset);
        offset += (juce::int64) e.data.getSize();
    }

    for (const auto& e : entries)
        appendLittleEndian (out, (juce::uint32) e.data.getSize());

    for (const auto& e : entries)
        out.write (e.data.getData(), e.data.getSize());

    return out.getMemoryBlock();
}

bool ArchiveWriter::writeTo (const juce::File& file) const
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto bytes = toMemoryBlock();
    juce::TemporaryFile temp (file);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getSize()))
            return false;
        // Writes are buffered, so a full disk may show only after the flush. Leaving the block
        // closes the stream before the file replaces the target.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

} // namespace VontaAssets
