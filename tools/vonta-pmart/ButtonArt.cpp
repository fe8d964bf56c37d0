#include "ButtonArt.h"

#include "ArtStyle.h"

#include <cmath>

namespace VontaPMArt
{
namespace ButtonArt
{

namespace
{
    constexpr float cornerRadius = 6.0f;
    constexpr float labelCapHeight = 14.0f; // 7 pixels on screen
    constexpr float sideMargin = 10.0f;     // least room between the content and the sides
    constexpr float iconSize = 20.0f;
    constexpr float iconGap = 8.0f;
    constexpr float iconStroke = 4.0f; // 2 pixels on screen, so the icon stays crisp

    // Stroked shapes in a square box; strokes keep half their width inside it.
    juce::Path iconPath (Icon icon, juce::Rectangle<float> box)
    {
        const float h = iconStroke * 0.5f;
        const auto x = box.getX(), y = box.getY(), s = box.getWidth();
        const auto cx = box.getCentreX(), cy = box.getCentreY();
        juce::Path stroke;
        switch (icon)
        {
            case Icon::plus:
                stroke.startNewSubPath (x + h, cy);
                stroke.lineTo (x + s - h, cy);
                stroke.startNewSubPath (cx, y + h);
                stroke.lineTo (cx, y + s - h);
                break;
            case Icon::tick:
                stroke.startNewSubPath (x + h, y + s * 0.55f);
                stroke.lineTo (x + s * 0.38f, y + s * 0.86f);
                stroke.lineTo (x + s - h, y + s * 0.16f);
                break;
            case Icon::arrowIntoBox:
            case Icon::arrowOutOfBox:
            {
                // An open tray with an arrow dropping into it or rising out of it.
                stroke.startNewSubPath (x + h, y + s * 0.6f);
                stroke.lineTo (x + h, y + s - h);
                stroke.lineTo (x + s - h, y + s - h);
                stroke.lineTo (x + s - h, y + s * 0.6f);
                const bool into = icon == Icon::arrowIntoBox;
                const float tip = into ? y + s * 0.66f : y + h;
                const float tail = into ? y + h : y + s * 0.72f;
                const float head = s * 0.22f;
                const float back = into ? -head : head;
                stroke.startNewSubPath (cx, tail);
                stroke.lineTo (cx, tip);
                stroke.startNewSubPath (cx - head, tip + back);
                stroke.lineTo (cx, tip);
                stroke.lineTo (cx + head, tip + back);
                break;
            }
            case Icon::none:
                break;
        }
        juce::Path filled;
        juce::PathStrokeType (iconStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (filled, stroke);
        return filled;
    }
}

juce::Image drawButton (const VontaAssets::ArtFonts& fonts, const Face& face, int width, int height)
{
    auto image = VontaAssets::makeCanvas (width, height);
    juce::Graphics g (image);
    g.setColour (face.colour.withAlpha (face.tintAlpha));
    g.fillRoundedRectangle (image.getBounds().toFloat(), cornerRadius);

    const auto probe = fonts.getFont (VontaAssets::semiboldFace, 100.0f);
    const float fontHeight = labelCapHeight / VontaAssets::capHeightRatio (probe);
    auto label = VontaAssets::textOutline (fonts.getFont (VontaAssets::semiboldFace, fontHeight), face.label);
    const auto textBounds = label.getBounds();

    // The icon and the label as one group in the middle; a label too long for
    // the room is set smaller.
    const bool hasIcon = face.icon != Icon::none;
    const float iconRoom = hasIcon ? iconSize + iconGap : 0.0f;
    const float room = (float) width - 2.0f * sideMargin - iconRoom;
    const float scale = textBounds.getWidth() > room ? room / textBounds.getWidth() : 1.0f;
    const float groupWidth = iconRoom + textBounds.getWidth() * scale;
    // On even pixels, so that edges fall on whole pixels when shown at half size;
    // the capitals sit half a pixel high rather than blur.
    auto even = [] (float v) { return 2.0f * std::floor (v * 0.5f); };
    const float left = even (((float) width - groupWidth) * 0.5f);
    const float baseline = even (((float) height + labelCapHeight * scale) * 0.5f);

    if (hasIcon)
    {
        g.setColour (face.colour);
        g.fillPath (iconPath (face.icon, { left, even (((float) height - iconSize) * 0.5f), iconSize, iconSize }));
    }

    label.applyTransform (juce::AffineTransform::translation (-textBounds.getX(), 0.0f)
                              .scaled (scale)
                              .translated (left + iconRoom, baseline));
    g.setColour (face.textColour);
    g.fillPath (label);
    return image;
}

juce::Image drawTrashCan (juce::Colour colour)
{
    auto image = VontaAssets::makeCanvas (36, 36);
    juce::Graphics g (image);
    g.setColour (colour);

    // Handle and lid.
    g.fillRoundedRectangle (15.0f, 5.0f, 6.0f, 4.0f, 1.0f);
    g.fillRoundedRectangle (8.0f, 8.0f, 20.0f, 3.0f, 1.0f);

    // The bin, narrowing a little towards its foot, with three slots.
    juce::Path bin;
    bin.startNewSubPath (10.0f, 13.0f);
    bin.lineTo (26.0f, 13.0f);
    bin.lineTo (24.8f, 31.0f);
    bin.lineTo (11.2f, 31.0f);
    bin.closeSubPath();
    bin = bin.createPathWithRoundedCorners (1.5f);
    for (const int slot : { 13, 17, 21 })
        g.excludeClipRegion ({ slot, 16, 2, 12 });
    g.fillPath (bin);
    return image;
}

} // namespace ButtonArt
} // namespace VontaPMArt
