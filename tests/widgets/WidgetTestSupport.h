#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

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
/** The PNG of an image. */
Bytes pngOf (const juce::Image& image);

/** Images that match in format, size, the PNG decoder's "originalImageHadAlpha"
    property and every pixel's bytes. */
::testing::AssertionResult sameImage (const juce::Image& a, const juce::Image& b);

/** PNG surgery for tests of damaged images: the chunk CRC, big-endian fields,
    where a chunk starts (its length field; a test failure when there is none),
    a chunk's CRC made to match again, bytes cut to a length, and a header
    claiming another size with a matching CRC. */
std::uint32_t crc32Of (const std::uint8_t* data, size_t size);
void putBigEndian (Bytes& bytes, size_t position, std::uint32_t value);
std::uint32_t bigEndianAt (const Bytes& bytes, size_t position);
size_t chunkAt (const Bytes& png, const char* type);
void fixCrc (Bytes& png, size_t chunk);
Bytes cutTo (Bytes bytes, size_t length);
Bytes withSize (Bytes png, std::uint32_t width, std::uint32_t height);

/** A software ARGB image of one colour. */
juce::Image solid (int width, int height, juce::Colour colour);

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

/** An image whose thirds (left, middle, right by top, middle, bottom) have the
    nine colours given row by row; a nine-slice source that shows which slice went
    where. */
juce::Image ninePatch (int width, int height, const juce::uint32 (&colours)[9]);

/** An image whose every pixel names its own position: ARGB 0xff, x, y, 0 (so
    positions up to 255); shows exactly which source rectangle a view covers. */
juce::Image positionCoded (int width, int height);
inline juce::Point<int> decodePosition (juce::uint32 argb) { return { (int) ((argb >> 16) & 0xff), (int) ((argb >> 8) & 0xff) }; }

/** A component with its children painted into a new image of its size, over a
    background colour; the component's own alpha is ignored, as in a snapshot. */
juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack);

/** True when every pixel of r has the colour and none of the ring just around r
    has it (pixels outside the image are left out). A tolerance lets each channel
    differ by that much, for the faint blend the renderer leaves at the far edges
    of a stretched image. */
::testing::AssertionResult filledExactly (const juce::Image& image, juce::Rectangle<int> r, juce::uint32 colour,
                                          int tolerance = 0);

/** True when two ARGB colours differ by at most tolerance in every channel. */
bool nearColour (juce::uint32 a, juce::uint32 b, int tolerance);

/** True when every pixel of r has the colour (nothing said about its surroundings). */
::testing::AssertionResult allPixels (const juce::Image& image, juce::Rectangle<int> r, juce::uint32 colour);
} // namespace widgettest
