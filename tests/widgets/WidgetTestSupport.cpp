#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace widgettest
{
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("vonta-widgets-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::String TempFolder::write (const juce::String& name, const Bytes& bytes) const
{
    auto f = file (name);
    f.deleteFile();
    f.replaceWithData (bytes.data(), bytes.size());
    return f.getFullPathName();
}

void putU32 (Bytes& bytes, size_t position, std::uint32_t value)
{
    if (bytes.size() < position + 4)
        bytes.resize (position + 4, 0);

    for (int i = 0; i < 4; ++i)
        bytes[position + (size_t) i] = (std::uint8_t) (value >> (8 * i));
}

Bytes toBytes (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}

Bytes toBytes (const juce::MemoryBlock& block)
{
    auto* p = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

Bytes pngOf (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return toBytes (out.getMemoryBlock());
}

Bytes fontFile (const char* fileName)
{
    const auto file = juce::File (VONTA_FONT_DIR).getChildFile (fileName);
    juce::MemoryBlock block;

    if (! file.loadFileAsData (block))
        ADD_FAILURE() << "missing font " << file.getFullPathName() << " (run scripts/setup.sh)";

    return toBytes (block);
}

Bytes makeArchive (const std::vector<ArchiveEntry>& entries)
{
    const auto count = (std::uint32_t) entries.size();
    Bytes bytes (indexSize (count), 0);
    putU32 (bytes, 0, 0x766D6172);
    putU32 (bytes, 4, count);

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto& entry = entries[i];
        std::copy (entry.name.begin(), entry.name.begin() + (std::ptrdiff_t) std::min<size_t> (entry.name.size(), 64),
                   bytes.begin() + (std::ptrdiff_t) nameField (i));
        putU32 (bytes, offsetField (count, i), (std::uint32_t) bytes.size());
        putU32 (bytes, sizeField (count, i), (std::uint32_t) entry.data.size());
        bytes.insert (bytes.end(), entry.data.begin(), entry.data.end());
    }

    return bytes;
}
} // namespace widgettest
