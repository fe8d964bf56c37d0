#include "FrameArt.h"

#include "ArtStyle.h"

#include <cmath>

namespace VontaPMArt
{
namespace FrameArt
{

namespace
{
    constexpr float cornerRadius = 4.0f;  // 2 pixels on screen
    constexpr float lineThickness = 2.0f; // 1 pixel on screen
    constexpr float shadowDrop = 4.0f;    // the shadow sits this much lower than the panel
    constexpr float shadowReach = 18.0f;  // how far it fades out past its own edge
    constexpr float shadowPeak = 0.55f;

    // Far enough outside the piece that an open side shows no corner.
    constexpr float farAway = 1000.0f;

    // The panel in the piece's coordinates: the sides that continue into the
    // neighbouring pieces run far beyond this one.
    juce::Rectangle<float> panelBounds (Column column, Row row)
    {
        const auto s = (float) pieceSize;
        const float left = column == Column::left ? (float) inset : -farAway;
        const float right = column == Column::right ? s - (float) inset : s + farAway;
        const float top = row == Row::top ? (float) inset : -farAway;
        const float bottom = row == Row::bottom ? s - (float) inset : s + farAway;
        return { left, top, right - left, bottom - top };
    }

    // Signed distance from a point to a rounded rectangle's edge: negative inside.
    float signedDistance (juce::Rectangle<float> r, float radius, juce::Point<float> p)
    {
        const auto centre = r.getCentre();
        const float qx = std::abs (p.x - centre.x) - (r.getWidth() * 0.5f - radius);
        const float qy = std::abs (p.y - centre.y) - (r.getHeight() * 0.5f - radius);
        const float ox = juce::jmax (qx, 0.0f), oy = juce::jmax (qy, 0.0f);
        return std::sqrt (ox * ox + oy * oy) + juce::jmin (juce::jmax (qx, qy), 0.0f) - radius;
    }

    // The shadow's darkness at a distance past its edge: flat near the panel,
    // easing out to nothing at its reach, as a blurred shadow does.
    float shadowAlpha (float distance)
    {
        const float t = juce::jlimit (0.0f, 1.0f, distance / shadowReach);
        return shadowPeak * (1.0f - t * t * (3.0f - 2.0f * t));
    }
}

// Worked out pixel by pixel rather than filled with Graphics: the edge pieces
// are stretched, so every row or column must repeat exactly, and the panel
// must come out as its colour to the last bit.
juce::Image drawPiece (Column column, Row row)
{
    auto image = VontaAssets::makeCanvas (pieceSize, pieceSize);
    const auto panelArea = panelBounds (column, row);
    const auto shadowArea = panelArea.translated (0.0f, shadowDrop);

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < pieceSize; ++y)
        for (int x = 0; x < pieceSize; ++x)
        {
            const juce::Point<float> centre { (float) x + 0.5f, (float) y + 0.5f };
            const float shadow = shadowAlpha (juce::jmax (0.0f, signedDistance (shadowArea, cornerRadius, centre)));
            const float cover = juce::jlimit (0.0f, 1.0f, 0.5f - signedDistance (panelArea, cornerRadius, centre));
            const bool onLine = row == Row::top && centre.y < panelArea.getY() + lineThickness;
            const auto ink = onLine ? topLine : panel;

            // The panel over the black shadow.
            const float alpha = cover + shadow * (1.0f - cover);
            const float level = alpha > 0.0f ? cover / alpha : 0.0f;
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (ink.getFloatRed() * level, ink.getFloatGreen() * level,
                                                                      ink.getFloatBlue() * level, alpha));
        }
    return image;
}

} // namespace FrameArt
} // namespace VontaPMArt
