#include "ArtFonts.h"

namespace VontaAssets
{

const std::array<FontFile, numFontFaces>& fontFiles()
{
    static const std::array<FontFile, numFontFaces> files { {
        { "fonts/overpass-regular.ttf", "Overpass_400Regular.ttf" },
        { "fonts/overpass-semibold.ttf", "Overpass_600SemiBold.ttf" },
        { "fonts/overpass-mono-semibold.ttf", "OverpassMono_600SemiBold.ttf" },
    } };
    return files;
}

bool ArtFonts::loadFrom (const juce::File& folder, juce::String& error)
{
    if (! folder.isDirectory())
    {
        error = "font folder not found: " + folder.getFullPathName();
        return false;
    }

    for (size_t i = 0; i < (size_t) numFontFaces; ++i)
    {
        const auto file = folder.getChildFile (fontFiles()[i].fileName);
        juce::MemoryBlock data;
        if (! file.existsAsFile() || ! file.loadFileAsData (data) || data.getSize() == 0)
        {
            error = "missing or unreadable font file: " + file.getFullPathName();
            return false;
        }

        auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        juce::Path outline;
        if (typeface != nullptr)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "VONTA", 0.0f, 0.0f);
            glyphs.createPath (outline);
        }
        if (outline.isEmpty())
        {
            error = "not a usable TrueType font: " + file.getFullPathName();
            return false;
        }

        bytes[i] = std::move (data);
        typefaces[i] = typeface;
    }
    return true;
}

juce::Font ArtFonts::getFont (FontFace face, float height) const
{
    return juce::Font (typefaces[(size_t) face]).withHeight (height);
}

} // namespace VontaAssets
