#include "ControlArt.h"

#include "ArtStyle.h"

namespace VontaAssets::ControlArt
{

namespace
{
    // A white cap with a rim, a soft shadow and a grip line, for both faders.
    void drawFaderCap (juce::Graphics& g, juce::Rectangle<float> body, juce::Line<float> grip)
    {
        juce::Path shape;
        shape.addRoundedRectangle (body, 4.0f);
        drawShadow (g, shape, Palette::shade.withAlpha (0.35f), 3, { 0, 2 });

        g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, body.getY(),
                                                 Palette::capEdge, 0.0f, body.getBottom(), false));
        g.fillPath (shape);
        g.setColour (Palette::rim);
        g.drawRoundedRectangle (body.reduced (0.75f), 3.25f, 1.5f);

        g.setColour (Palette::ink);
        g.drawLine (grip, 3.0f);
    }
}

juce::Image drawLed (LedKind kind)
{
    auto image = makeCanvas (8, 8);
    juce::Graphics g (image);
    const auto body = juce::Rectangle<float> (0.5f, 0.5f, 7.0f, 7.0f);

    if (kind == ledOff)
    {
        // Unlit: a dull, slightly sunken lens, a shade darker than the panel, and
        // see-through enough that what lies under the meter (the small layout's
        // version text) still reads between the lit ones.
        g.setColour (Palette::ledOff.withAlpha (0.5f));
        g.fillRoundedRectangle (body, 2.0f);
        g.setColour (Palette::shade.withAlpha (0.18f));
        g.drawRoundedRectangle (body.reduced (0.5f), 1.5f, 1.0f);
        return image;
    }

    // Lit: the full zone colour, lighter towards the top like a lens. No white
    // highlight: at 4 x 4 it would read as a hollow ring.
    const juce::Colour colours[] = { Palette::ledGreen, Palette::ledYellow, Palette::ledRed };
    const auto c = colours[kind];
    g.setGradientFill (juce::ColourGradient (c.brighter (0.3f), 0.0f, 0.5f, c, 0.0f, 7.5f, false));
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (c.darker (0.3f).withAlpha (0.8f));
    g.drawRoundedRectangle (body.reduced (0.5f), 1.5f, 1.0f);
    return image;
}

juce::Image drawHorizontalHandle()
{
    auto image = makeCanvas (28, 84);
    juce::Graphics g (image);
    drawFaderCap (g, { 4.0f, 24.0f, 20.0f, 36.0f }, { 14.0f, 32.0f, 14.0f, 52.0f });
    return image;
}

juce::Image drawVerticalHandle()
{
    auto image = makeCanvas (76, 36);
    juce::Graphics g (image);
    drawFaderCap (g, { 10.0f, 7.0f, 56.0f, 22.0f }, { 24.0f, 18.0f, 52.0f, 18.0f });
    return image;
}

juce::Image drawDot (bool active)
{
    auto image = makeCanvas (40, 40);
    juce::Graphics g (image);
    const juce::Point<float> centre (20.0f, 20.0f);
    auto disc = [&] (float r) { return juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre); };

    if (active)
    {
        // Held: the dot lights in the accent colour with a halo around it.
        g.setColour (Palette::accent.withAlpha (0.22f));
        g.fillEllipse (disc (19.0f));
        g.setColour (Palette::accent.withAlpha (0.35f));
        g.fillEllipse (disc (15.0f));
        g.setColour (juce::Colours::white);
        g.fillEllipse (disc (12.0f));
        g.setColour (Palette::accent);
        g.fillEllipse (disc (9.5f));
        return image;
    }

    juce::Path shape;
    shape.addEllipse (disc (11.0f));
    drawShadow (g, shape, Palette::shade.withAlpha (0.35f), 4, { 0, 2 });
    g.setColour (juce::Colours::white);
    g.fillPath (shape);
    g.setColour (Palette::ink);
    g.drawEllipse (disc (10.0f), 2.5f);
    g.fillEllipse (disc (3.5f));
    return image;
}

juce::Image drawPresetArrow (bool pointsLeft, ArrowState state)
{
    auto image = makeCanvas (80, 80);
    juce::Graphics g (image);

    // The preset name's letters are centred 1 pixel above the bar's middle on
    // screen; the chevron follows them.
    const juce::Point<float> centre (40.0f, 38.0f);
    if (state == arrowPressed)
    {
        g.setColour (Palette::shade.withAlpha (0.10f));
        g.fillEllipse (juce::Rectangle<float> (46.0f, 46.0f).withCentre (centre));
    }

    const float dx = pointsLeft ? -1.0f : 1.0f;
    juce::Path chevron;
    chevron.startNewSubPath (centre.x - dx * 5.0f, centre.y - 10.0f);
    chevron.lineTo (centre.x + dx * 5.0f, centre.y);
    chevron.lineTo (centre.x - dx * 5.0f, centre.y + 10.0f);

    const auto colour = state == arrowPressed ? Palette::accent
                      : state == arrowDisabled ? Palette::ink.withAlpha (0.22f)
                                               : Palette::ink;
    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

} // namespace VontaAssets::ControlArt
