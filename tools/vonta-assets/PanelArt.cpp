#include "PanelArt.h"

#include "ArtStyle.h"

namespace VontaAssets::PanelArt
{

namespace
{
    // The tooltip box in the 36-pixel tooltip: its body spans these rows, so the
    // 14-pixel value text (vertically centred in all 36 rows) sits in the body's
    // middle, and the arrow's tip reaches into the rows below it. The rows above
    // are left clear: a tooltip that overlaps its control in the small layout
    // starts 6 rows above the content, whose edge cuts them off.
    constexpr float tooltipBodyTop = 6.0f;
    constexpr float tooltipBodyBottom = 30.0f;
    constexpr float tooltipRadius = 5.0f;
    constexpr int tooltipSide = 36;
    const juce::Colour tooltipFill { 0xFFFFFFFF };
    const juce::Colour tooltipBorder { 0xFFA9BECD };

    // The arrow image, drawn at half size with its top 26 rows down the tooltip
    // (36 minus a quarter of its height minus 2).
    constexpr int arrowSide = 32;
    constexpr float arrowTopInTooltip = (float) tooltipSide - (float) arrowSide / 4.0f - 2.0f;
}

juce::Image drawBackground()
{
    constexpr int w = 2048, h = 670;
    auto image = makeCanvas (w, h);
    {
        juce::Graphics g (image);
        juce::ColourGradient wash (Palette::panelLight, 0.0f, 0.0f, Palette::panelDeep, 0.0f, (float) h, false);
        wash.addColour (0.45, Palette::panel);
        g.setGradientFill (wash);
        g.fillAll();

        // A broad, soft light from above the middle of the panel.
        juce::ColourGradient glow (juce::Colours::white.withAlpha (0.28f), w * 0.5f, -h * 0.35f,
                                   juce::Colours::white.withAlpha (0.0f), w * 0.5f + w * 0.55f, -h * 0.35f, true);
        g.setGradientFill (glow);
        g.fillAll();

        // A lit top edge and a shaded bottom edge frame the panel.
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.fillRect (0, 0, w, 3);
        g.setColour (Palette::shade.withAlpha (0.12f));
        g.fillRect (0, h - 3, w, 3);
    }
    addGrain (image, 2, 0x766f6e7461);
    return image;
}

juce::Image drawTitle (const ArtFonts& fonts)
{
    // 300 x 56 on screen: the band between the content's top and the XY pad.
    auto image = makeCanvas (600, 112);
    juce::Graphics g (image);

    const auto titleFont = fonts.getFont (semiboldFace, 76.0f);
    const float capHeight = capHeightRatio (titleFont) * titleFont.getHeight();
    const float baseline = 56.0f + capHeight * 0.5f;
    auto title = textOutline (titleFont, "VONTA", 0.14f);
    title.applyTransform (juce::AffineTransform::translation (50.0f - title.getBounds().getX(), baseline));
    g.setColour (Palette::ink);
    g.fillPath (title);

    // A short accent rule under the first letter ties the title to the controls.
    const auto b = title.getBounds();
    g.setColour (Palette::accent);
    g.fillRoundedRectangle (b.getX(), baseline + 10.0f, 40.0f, 5.0f, 2.5f);

    const auto tagFont = fonts.getFont (regularFace, 24.0f);
    auto tag = textOutline (tagFont, "ELECTRIC PIANO", 0.2f);
    tag.applyTransform (juce::AffineTransform::translation (b.getRight() + 24.0f - tag.getBounds().getX(), baseline));
    g.setColour (Palette::ink.withAlpha (0.65f));
    g.fillPath (tag);
    return image;
}

juce::Image drawLogo (const ArtFonts& fonts)
{
    // 128 x 14 on screen from (855, 321): the logo ends 10 pixels before the
    // version text at the bottom right and matches its letters, whose middle
    // lies 6 pixels below the logo's top (row 12 here).
    constexpr int w = 256, h = 28;
    const auto font = fonts.getFont (semiboldFace, 24.0f);
    const float capHeight = capHeightRatio (font) * font.getHeight();
    auto logo = textOutline (font, "VELLMARCK", 0.22f);
    const auto bounds = logo.getBounds();
    logo.applyTransform (juce::AffineTransform::translation ((float) w - 2.0f - bounds.getRight(), 12.0f + capHeight * 0.5f));

    auto image = makeCanvas (w, h);
    juce::Graphics g (image);
    g.setColour (Palette::ink.withAlpha (0.8f));
    g.fillPath (logo);
    return image;
}

juce::Image drawPresetCorner()
{
    // 291 x 36 on screen: the 282 x 32 bar sits 6 pixels from the tab's left
    // edge and 3 from the content's right edge, which the tab runs past.
    constexpr int w = 582, h = 72;
    auto image = makeCanvas (w, h);
    juce::Graphics g (image);

    const auto tab = juce::Rectangle<float> (2.0f, -30.0f, (float) w + 30.0f, 98.0f);
    juce::Path shape;
    shape.addRoundedRectangle (tab, 18.0f);
    drawShadow (g, shape, Palette::shade.withAlpha (0.22f), 6, { 0, 2 });
    g.setColour (Palette::plate.withAlpha (0.96f));
    g.fillPath (shape);
    g.setColour (Palette::rim.withAlpha (0.75f));
    g.strokePath (shape, juce::PathStrokeType (2.0f));

    // A recessed window for the preset name between the two arrows.
    const auto window = juce::Rectangle<float> (78.0f, 10.0f, 432.0f, 44.0f);
    g.setColour (Palette::shade.withAlpha (0.07f));
    g.fillRoundedRectangle (window, 10.0f);
    g.setColour (Palette::shade.withAlpha (0.10f));
    g.drawRoundedRectangle (window.reduced (0.75f), 10.0f, 1.5f);
    return image;
}

juce::Image drawPanelSlices()
{
    // Corners of 24 x 24; the strips at the middle rows and columns and the
    // centre pixel are flat, as the cut stretches them.
    constexpr int side = 72;
    auto image = makeCanvas (side, side);
    juce::Graphics g (image);

    const auto outer = juce::Rectangle<float> (0.0f, 0.0f, (float) side, (float) side);
    const auto body = outer.reduced (1.0f, 1.0f).withTrimmedBottom (1.0f);
    constexpr float radius = 16.0f;

    // A white lip under the bottom edge makes the plate read as set into the panel.
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillRoundedRectangle (body.translated (0.0f, 2.0f), radius);

    g.setColour (Palette::plate);
    g.fillRoundedRectangle (body, radius);

    // An inner shadow along the top edge, inside the corner rows only.
    {
        juce::Graphics::ScopedSaveState save (g);
        juce::Path clip;
        clip.addRoundedRectangle (body, radius);
        g.reduceClipRegion (clip);
        juce::ColourGradient inner (Palette::shade.withAlpha (0.13f), 0.0f, body.getY(),
                                    Palette::shade.withAlpha (0.0f), 0.0f, body.getY() + 12.0f, false);
        g.setGradientFill (inner);
        g.fillRect (body.withHeight (12.0f));
    }

    g.setColour (Palette::rim.withAlpha (0.8f));
    g.drawRoundedRectangle (body.reduced (1.0f), radius - 1.0f, 2.0f);
    return image;
}

juce::Image drawTooltipSlices()
{
    auto image = makeCanvas (tooltipSide, tooltipSide);
    juce::Graphics g (image);

    const auto body = juce::Rectangle<float> (1.0f, tooltipBodyTop, (float) tooltipSide - 2.0f, tooltipBodyBottom - tooltipBodyTop);
    juce::Path shape;
    shape.addRoundedRectangle (body, tooltipRadius);
    drawShadow (g, shape, Palette::shade.withAlpha (0.28f), 3, { 0, 1 });
    g.setColour (tooltipFill);
    g.fillPath (shape);
    g.setColour (tooltipBorder);
    g.drawRoundedRectangle (body.reduced (0.5f), tooltipRadius - 0.5f, 1.0f);
    return image;
}

juce::Image drawTooltipArrow()
{
    // Drawn at twice its size: tooltip row r is image row 2 (r - 26).
    auto image = makeCanvas (arrowSide, arrowSide);
    juce::Graphics g (image);
    auto row = [] (float tooltipRow) { return 2.0f * (tooltipRow - arrowTopInTooltip); };

    const float mid = arrowSide * 0.5f;
    const float baseY = row (tooltipBodyBottom - 1.5f);
    const float tipY = row (tooltipBodyBottom + 4.0f);
    const float halfBase = 11.0f;

    juce::Path pointer;
    pointer.startNewSubPath (mid - halfBase, baseY);
    pointer.lineTo (mid, tipY);
    pointer.lineTo (mid + halfBase, baseY);
    pointer.closeSubPath();
    g.setColour (tooltipFill);
    g.fillPath (pointer);

    // Only the two slanted sides carry the border, joining the box's own.
    juce::Path sides;
    sides.startNewSubPath (mid - halfBase - 1.0f, row (tooltipBodyBottom - 0.5f));
    sides.lineTo (mid, tipY);
    sides.lineTo (mid + halfBase + 1.0f, row (tooltipBodyBottom - 0.5f));
    g.setColour (tooltipBorder);
    g.strokePath (sides, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}

juce::Image drawEqLines (const ArtFonts& fonts)
{
    // As wide as the large layout's plate (208 on screen); the three knobs'
    // tops lie 21.5 pixels below the image's top.
    constexpr int w = 416, h = 40;
    auto image = makeCanvas (w, h);
    juce::Graphics g (image);

    const auto captionFont = fonts.getFont (semiboldFace, 30.0f);
    const float gapHalf = captionFont.getStringWidthFloat ("EQ") * 0.5f + 14.0f;
    const float y = 1.5f, radius = 10.0f, inset = 2.0f, bottom = (float) h - 6.0f;

    juce::Path bracket;
    bracket.startNewSubPath (w * 0.5f - gapHalf, y);
    bracket.lineTo (inset + radius, y);
    bracket.quadraticTo (inset, y, inset, y + radius);
    bracket.lineTo (inset, bottom);
    bracket.startNewSubPath (w * 0.5f + gapHalf, y);
    bracket.lineTo (w - inset - radius, y);
    bracket.quadraticTo (w - inset, y, w - inset, y + radius);
    bracket.lineTo (w - inset, bottom);
    g.setColour (Palette::steel.withAlpha (0.8f));
    g.strokePath (bracket, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

} // namespace VontaAssets::PanelArt
