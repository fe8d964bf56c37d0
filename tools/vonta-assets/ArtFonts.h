#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace VontaAssets
{

// One of the faces the archive carries: the name the editor asks for and the
// file the setup step fetches.
struct FontFile
{
    const char* archiveName;
    const char* fileName;
};

enum FontFace
{
    regularFace = 0,
    semiboldFace,
    monoSemiboldFace,
    numFontFaces
};

const std::array<FontFile, numFontFaces>& fontFiles();

// The three Overpass faces, read from the setup's font folder. The art's texts
// are drawn with them, as the machine may have no system fonts at all.
class ArtFonts
{
public:
    // False, with a message naming the file, when a font file is missing,
    // unreadable or not a typeface that can draw text; refusedInput is set when
    // the path is no regular file or the file is too large to read.
    bool loadFrom (const juce::File& folder, juce::String& error, bool& refusedInput);

    const juce::MemoryBlock& getBytes (FontFace face) const { return bytes[(size_t) face]; }

    // A font on the face at the given height (JUCE height: ascent plus descent).
    juce::Font getFont (FontFace face, float height) const;

private:
    std::array<juce::MemoryBlock, numFontFaces> bytes;
    std::array<juce::Typeface::Ptr, numFontFaces> typefaces;
};

} // namespace VontaAssets
