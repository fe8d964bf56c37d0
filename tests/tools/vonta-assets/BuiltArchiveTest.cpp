// The archive the build leaves in build/: the names, layout, images and fonts
// the editor relies on.

#include "BuiltArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
    struct ExpectedImage
    {
        juce::String name;
        int width, height;
    };

    // Twice the size at which each image is shown; the tooltip box is drawn at
    // its own pixel size.
    const ExpectedImage fixedImages[] = {
        { "vonta/bg.png", 2048, 670 },                // the large content, 1024 x 335
        { "vonta/title.png", 600, 112 },              // the band above the XY pad
        { "vellma.png", 256, 28 },                    // from y 321 to the content's bottom
        { "preset_bg_upper-right.png", 582, 72 },     // behind the 282 x 32 preset bar
        { "btn_presets_left_default.png", 80, 80 },   // the bar's 40 x 40 arrows
        { "btn_presets_left_mousedown.png", 80, 80 },
        { "btn_presets_left_disabled.png", 80, 80 },
        { "btn_presets_right_default.png", 80, 80 },
        { "btn_presets_right_mousedown.png", 80, 80 },
        { "btn_presets_right_disabled.png", 80, 80 },
        { "scale9_panel.png", 72, 72 },
        { "vonta/eq_lines.png", 416, 40 },            // the large EQ plate is 208 wide
        { "scale9_tooltip_box.png", 36, 36 },
        { "scale9_tooltip_arrow.png", 32, 32 },
        { "led_green.png", 8, 8 },                    // 4 x 4 LEDs
        { "led_yellow.png", 8, 8 },
        { "led_red.png", 8, 8 },
        { "led_off.png", 8, 8 },
        { "fader_handle_horizontal.png", 28, 84 },    // the 14 x 42 handle
        { "fader_handle_vertical.png", 76, 36 },      // the 38 x 18 handle
        { "xy_active.png", 40, 40 },                  // a 20 x 20 dot
        { "xy_default.png", 40, 40 },
    };

    struct KnobSize
    {
        const char* name;
        int side;
    };

    // Knobs of 32, 48, 64 and 80 pixels: S fills the small EQ plate three
    // times over, M the large one, and L ends level with the meters.
    const KnobSize knobSizes[] = { { "XS", 64 }, { "S", 96 }, { "M", 128 }, { "L", 160 } };
    const char* const knobParts[] = { "front", "marks_grid", "marks_range-top-grid", "marks_range-top",
                                      "marks_range", "marks_top", "shadow" };

    const char* const fontNames[] = { "fonts/overpass-regular.ttf", "fonts/overpass-semibold.ttf",
                                      "fonts/overpass-mono-semibold.ttf" };
    const char* const fontFiles[] = { "Overpass_400Regular.ttf", "Overpass_600SemiBold.ttf",
                                      "OverpassMono_600SemiBold.ttf" };

    std::vector<ExpectedImage> expectedImages()
    {
        std::vector<ExpectedImage> all (std::begin (fixedImages), std::end (fixedImages));
        for (const auto& size : knobSizes)
            for (const auto* part : knobParts)
                all.push_back ({ juce::String ("knob_") + size.name + "_" + part + ".png", size.side, size.side });
        return all;
    }

    const BuiltArchive& archive()
    {
        const auto& a = BuiltArchive::get();
        EXPECT_TRUE (a.index.ok) << a.index.problem;
        return a;
    }
}

TEST (BuiltArchive, IndexAndDataFillTheFileExactly)
{
    const auto& a = archive();
    ASSERT_TRUE (a.index.ok);
    ASSERT_EQ (a.index.count, a.index.entries.size());

    // Entries lie after the index, do not overlap and leave no stray bytes.
    auto entries = a.index.entries;
    std::sort (entries.begin(), entries.end(), [] (const auto& x, const auto& y) { return x.offset < y.offset; });
    auto end = a.index.indexSize;
    for (const auto& e : entries)
    {
        EXPECT_EQ (e.offset, end) << e.name;
        EXPECT_GT (e.size, 0) << e.name;
        end = e.offset + e.size;
    }
    EXPECT_EQ (end, (juce::int64) a.file.getSize());
}

TEST (BuiltArchive, HoldsEveryNameTheEditorAsksForExactlyOnce)
{
    const auto& a = archive();
    std::map<juce::String, int> seen;
    for (const auto& e : a.index.entries)
        ++seen[e.name];

    std::vector<juce::String> wanted;
    for (const auto& image : expectedImages())
        wanted.push_back (image.name);
    for (const auto* font : fontNames)
        wanted.push_back (font);

    for (const auto& name : wanted)
        EXPECT_EQ (seen[name], 1) << name;
    for (const auto& [name, count] : seen)
        EXPECT_NE (std::find (wanted.begin(), wanted.end(), name), wanted.end()) << "unexpected entry " << name;
    EXPECT_EQ (a.index.entries.size(), wanted.size());
}

TEST (BuiltArchive, EveryImageDecodesAtItsSize)
{
    const auto& a = archive();
    for (const auto& expected : expectedImages())
    {
        const auto bytes = a.bytesOf (expected.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (image.isValid()) << expected.name;
        EXPECT_EQ (image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (image.getHeight(), expected.height) << expected.name;
        EXPECT_TRUE (image.hasAlphaChannel()) << expected.name;
    }
}

TEST (BuiltArchive, FontsAreThePinnedOverpassFacesAndLoad)
{
    const auto& a = archive();
    for (size_t i = 0; i < std::size (fontNames); ++i)
    {
        SCOPED_TRACE (fontNames[i]);
        const auto bytes = a.bytesOf (fontNames[i]);
        juce::MemoryBlock fetched;
        ASSERT_TRUE (juce::File (VONTA_FONT_DIR).getChildFile (fontFiles[i]).loadFileAsData (fetched));
        EXPECT_TRUE (bytes == fetched);

        auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getName().startsWith ("Overpass")) << typeface->getName();

        // Every character the editor's texts use has an outline.
        const juce::Font font = juce::Font (typeface).withHeight (24.0f);
        for (auto c : juce::String ("VONTAEQLOWMIDHIGHAIRVOLUMEPHASEDECAYSPEEDDEPTH/%.-0123456789dBkHzmsv"))
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, juce::String::charToString (c), 0.0f, 0.0f);
            juce::Path p;
            glyphs.createPath (p);
            EXPECT_FALSE (p.isEmpty()) << "no outline for '" << juce::String::charToString (c) << "'";
        }
    }

    // The preset bar's face is the monospaced one.
    const auto mono = a.bytesOf ("fonts/overpass-mono-semibold.ttf");
    const auto monoFont = juce::Font (juce::Typeface::createSystemTypefaceFor (mono.getData(), mono.getSize())).withHeight (14.0f);
    EXPECT_FLOAT_EQ (monoFont.getStringWidthFloat ("iiii"), monoFont.getStringWidthFloat ("WWWW"));
}

TEST (BuiltArchive, FontLicenceLiesBesideIt)
{
    const auto licence = juce::File (VONTA_BUILT_LICENCE).loadFileAsString();
    EXPECT_TRUE (licence.contains ("SIL OPEN FONT LICENSE")) << licence.substring (0, 200);
    EXPECT_TRUE (licence.contains ("Overpass"));
}
