// The two Overpass faces the module embeds: the pinned files byte for byte,
// and typefaces that draw text.

#include "PMBinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    // Ties the embedded bytes to the file they must equal, named relative to VONTA_FONT_DIR, and
    // to the style name JUCE should report for them.
    struct EmbeddedFont
    {
        const char* id;
        const char* data;
        int size;
        const char* pinnedFile;
        const char* style;
    };

    const EmbeddedFont fonts[] = {
        { "pm_overpass_semibold_ttf", PMBinaryData::pm_overpass_semibold_ttf, PMBinaryData::pm_overpass_semibold_ttfSize, "Overpass_600SemiBold.ttf", "SemiBold" },
        { "pm_overpass_regular_ttf", PMBinaryData::pm_overpass_regular_ttf, PMBinaryData::pm_overpass_regular_ttfSize, "Overpass_400Regular.ttf", "Regular" },
    };
}

TEST (EmbeddedFonts, AreThePinnedFilesByteForByte)
{
    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.id);
        juce::MemoryBlock pinned;
        ASSERT_TRUE (juce::File (VONTA_FONT_DIR).getChildFile (font.pinnedFile).loadFileAsData (pinned));
        // The sizes must agree before the bytes are compared, since memcmp reads the pinned length
        // from both sides and would run past a shorter embedded font.
        ASSERT_EQ ((size_t) font.size, pinned.getSize());
        EXPECT_EQ (std::memcmp (font.data, pinned.getData(), pinned.getSize()), 0);
    }
}

TEST (EmbeddedFonts, MakeTypefacesThatDrawText)
{
    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.id);
        // Only bytes known to be the pinned font go to JUCE, which trusts them.
        juce::MemoryBlock pinned;
        ASSERT_TRUE (juce::File (VONTA_FONT_DIR).getChildFile (font.pinnedFile).loadFileAsData (pinned));
        // An ASSERT, so that a mismatch ends the test before the typeface is made.
        ASSERT_TRUE (pinned.matches (font.data, (size_t) font.size));

        auto typeface = juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Overpass");
        // Both faces carry the family name Overpass, so only the style shows that the two were not
        // swapped.
        EXPECT_EQ (typeface->getStyle(), font.style);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "Save as...", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        EXPECT_FALSE (outline.isEmpty());
        // At height 20 the ten characters have to span more than twice that height, so an outline
        // that is merely not empty is not enough.
        EXPECT_GT (outline.getBounds().getWidth(), 40.0f);
    }
}
