/*
 * Loads the font files the art is drawn with, keeping for each face both the raw bytes, which go
 * into the archive, and a typeface for drawing. Every file passes a size and type check, a
 * FreeType check and a trial drawing before it is stored. loadFrom must have succeeded before
 * getFont or getBytes is used, since a failure part-way leaves the later faces unset.
 */
#include "ArtFonts.h"

#include "ToolSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace VontaAssets
{

namespace
{
    // JUCE's typeface-from-memory dereferences a null face when FreeType
    // rejects the bytes, or when a face has no character map at all, so ask
    // FreeType first: a face it opens with a Unicode map is safe to hand over.
    bool isUsableFace (const juce::MemoryBlock& data)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        bool usable = false;
        // FreeType reads from the caller's buffer without copying it, so data has to outlive the
        // face. The face is released before the library that owns it.
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) == 0)
        {
            usable = FT_IS_SCALABLE (face) && face->num_glyphs > 0 && FT_Select_Charmap (face, FT_ENCODING_UNICODE) == 0;
            FT_Done_Face (face);
        }
        FT_Done_FreeType (library);
        return usable;
    }
}

const std::array<FontFile, numFontFaces>& fontFiles()
{
    // The rows follow the order of FontFace, because its values index this table as well as the
    // bytes and typefaces arrays.
    static const std::array<FontFile, numFontFaces> files { {
        { "fonts/overpass-regular.ttf", "Overpass_400Regular.ttf" },
        { "fonts/overpass-semibold.ttf", "Overpass_600SemiBold.ttf" },
        { "fonts/overpass-mono-semibold.ttf", "OverpassMono_600SemiBold.ttf" },
    } };
    return files;
}

bool ArtFonts::loadFrom (const juce::File& folder, juce::String& error, bool& refusedInput)
{
    refusedInput = false;
    if (! folder.isDirectory())
    {
        error = "font folder not found: " + folder.getFullPathName();
        return false;
    }

    for (size_t i = 0; i < (size_t) numFontFaces; ++i)
    {
        const auto file = folder.getChildFile (fontFiles()[i].fileName);
        juce::MemoryBlock data;
        juce::String why;
        const auto read = ToolSupport::readInputFile (file, ToolSupport::maximumInputFileSize, data, why);
        if (read == ToolSupport::InputFile::refused)
        {
            error = "cannot use the font file " + file.getFullPathName() + ": " + why;
            refusedInput = true;
            return false;
        }
        // An empty file reads successfully but holds no font, so it is reported like an unreadable
        // one, with refusedInput left false.
        if (read != ToolSupport::InputFile::read || data.getSize() == 0)
        {
            error = "missing or unreadable font file: " + file.getFullPathName();
            return false;
        }

        juce::Typeface::Ptr typeface;
        juce::Path outline;
        if (isUsableFace (data))
            typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        // A typeface can exist and still lack the letters needed. Drawing a sample word proves it
        // yields outlines; a rejected face leaves the path empty too, so one test covers both
        // cases.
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

        // Moved only now, because the checks and the typeface creation above still needed data.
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
