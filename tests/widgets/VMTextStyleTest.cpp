/*
 * Checks the text style that captions are drawn with: its default values, its constructor and
 * assignment, and the two functions that make ready styles with fonts from an asset archive. Those
 * functions are run against an archive holding the font files and against an empty one. Only the
 * typeface may differ between the two; colour, height, placement and offset must not.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/VMTextStyle.h"

using namespace widgettest;

TEST (TextStyle, DefaultFormAndConstructor)
{
    const VMTextStyle plain;
    EXPECT_EQ (plain.placement, VMPlacement::Bottom);
    EXPECT_EQ (plain.colour, 0xff020202u);
    EXPECT_EQ (plain.fontHeight, 18.0f);
    EXPECT_EQ (plain.font.getHeight(), 18.0f);
    EXPECT_EQ (plain.offset, juce::Point<float>());
    EXPECT_EQ (plain.font.getTypefaceName(), juce::Font().getTypefaceName());

    // The font is a copy set to the style's height; the caller's font is unchanged.
    const juce::Font given (10.0f, juce::Font::bold);
    VMTextStyle style (0xff4a4a4a, 30.0f, given, VMPlacement::TopRight);
    EXPECT_EQ (style.placement, VMPlacement::TopRight);
    EXPECT_EQ (style.colour, 0xff4a4a4au);
    // The one colour given to the constructor also fills both extra colours.
    EXPECT_EQ (style.extraColours[0], 0xff4a4a4au);
    EXPECT_EQ (style.extraColours[1], 0xff4a4a4au);
    EXPECT_EQ (style.fontHeight, 30.0f);
    EXPECT_EQ (style.font.getHeight(), 30.0f);
    EXPECT_TRUE (style.font.isBold());
    EXPECT_EQ (given.getHeight(), 10.0f);

    style.offset = { 1, 2 };
    // Built with the defaults first, so that the assignment has a different placement, offset and
    // font to replace.
    VMTextStyle copy;
    copy = style;
    EXPECT_EQ (copy.offset, juce::Point<float> (1, 2));
    EXPECT_EQ (copy.placement, VMPlacement::TopRight);
    EXPECT_TRUE (copy.font == style.font);
}

TEST (TextStyle, CaptionStylesComeFromTheArchiveFonts)
{
    TempFolder folder;
    const auto withFonts = folder.write ("with-fonts.vma", makeArchive ({
        { "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") },
        { "fonts/overpass-semibold.ttf", fontFile ("Overpass_600SemiBold.ttf") },
    }));
    const auto withoutFonts = folder.write ("empty.vma", makeArchive ({}));

    for (const auto& path : { withFonts, withoutFonts })
    {
        AssetArchive archive (path);
        const bool fonts = path == withFonts;

        // No placement is passed here, so the Bottom expected below is the function's default; the
        // semibold call passes its own.
        const auto regular = makeRegularTextStyle (archive, { 0, 10 });
        EXPECT_EQ (regular.colour, 0xff4a4a4au);
        EXPECT_EQ (regular.placement, VMPlacement::Bottom);
        EXPECT_EQ (regular.offset, juce::Point<float> (0, 10));
        EXPECT_EQ (regular.fontHeight, 24.0f);
        EXPECT_EQ (regular.font.getHeight(), 24.0f);

        const auto semibold = makeSemiboldTextStyle (archive, { 0, 38 }, VMPlacement::Top);
        EXPECT_EQ (semibold.colour, 0xff4a4a4au);
        EXPECT_EQ (semibold.placement, VMPlacement::Top);
        EXPECT_EQ (semibold.offset, juce::Point<float> (0, 38));
        EXPECT_EQ (semibold.fontHeight, 30.0f);
        EXPECT_EQ (semibold.font.getHeight(), 30.0f);

        if (fonts)
        {
            EXPECT_EQ (regular.font.getTypefaceName(), "Overpass");
            // Both faces share the family name, so only the style tells regular from semibold. It
            // is read from the typeface itself, which shows that the right file was loaded.
            EXPECT_EQ (regular.font.getTypefacePtr()->getStyle(), "Regular");
            EXPECT_EQ (semibold.font.getTypefaceName(), "Overpass");
            EXPECT_EQ (semibold.font.getTypefacePtr()->getStyle(), "SemiBold");
        }
        else
        {
            // Without the font files the styles fall back to JUCE's default typeface, so captions
            // can still be drawn.
            EXPECT_EQ (regular.font.getTypefaceName(), juce::Font().getTypefaceName());
            EXPECT_EQ (semibold.font.getTypefaceName(), juce::Font().getTypefaceName());
        }
    }
}
