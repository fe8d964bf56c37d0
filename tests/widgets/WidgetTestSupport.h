#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace widgettest
{
using Bytes = std::vector<std::uint8_t>;

/** A folder of its own for one test, removed with the object; tests run in
    parallel, so no two share a path. */
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    /** Writes bytes to a new file in the folder and returns its full path. */
    juce::String write (const juce::String& name, const Bytes& bytes) const;

private:
    juce::File folder;
};

void putU32 (Bytes& bytes, size_t position, std::uint32_t value);
Bytes toBytes (const std::string& text);
Bytes toBytes (const juce::MemoryBlock& block);

/** A PNG of a solid colour. */
Bytes pngOf (int width, int height, juce::Colour colour);

/** The bytes of one of the fetched Overpass fonts ("Overpass_400Regular.ttf"...). */
Bytes fontFile (const char* fileName);

/**
    A minimal archive writer: the index, then every entry's data in order. The
    field positions let tests break a valid archive on purpose.
*/
struct ArchiveEntry
{
    std::string name;
    Bytes data;
};

Bytes makeArchive (const std::vector<ArchiveEntry>& entries);

inline size_t nameField (std::uint32_t index) { return 32 + 64 * (size_t) index; }
inline size_t offsetField (std::uint32_t count, std::uint32_t index) { return 32 + 64 * (size_t) count + 4 * (size_t) index; }
inline size_t sizeField (std::uint32_t count, std::uint32_t index) { return 32 + 68 * (size_t) count + 4 * (size_t) index; }
inline size_t indexSize (std::uint32_t count) { return 32 + 72 * (size_t) count; }

/** The ARGB value of a pixel. */
inline juce::uint32 pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }
} // namespace widgettest
