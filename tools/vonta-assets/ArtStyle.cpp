/*
 * Drawing helpers shared by the art code: blank canvases, text turned into outlines, shadows and
 * grain.
 */
#include "ArtStyle.h"

namespace VontaAssets
{

juce::Image makeCanvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Path textOutline (const juce::Font& font, const juce::String& text, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline;
}

float capHeightRatio (const juce::Font& font)
{
    // The ratio does not depend on the font's height: an H 14 high in a font of height 20 gives
    // 0.7. A height of zero gives 0 instead of a division by zero.
    const auto bounds = textOutline (font, "H").getBounds();
    return font.getHeight() > 0.0f ? bounds.getHeight() / font.getHeight() : 0.0f;
}

void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

void addGrain (juce::Image& image, int amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // For amplitude 2, nextInt (5) yields 0 to 4, so d runs from -2 to 2. One d serves all
            // three channels, which shifts brightness rather than tint. Changing the scan order or
            // the number of draws changes the pattern for a given seed.
            const int d = random.nextInt (2 * amplitude + 1) - amplitude;
            auto shift = [d] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + d); };
            pixels.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
        }
}

} // namespace VontaAssets
