/*
 * Draws each knob as two layers: a front with cap and pointer, and a marks image with the cap's
 * shadow and the scale. Both take their proportions from Geometry for the same size index, so they
 * share side and centre and line up when stacked. The name and size tables clamp their index, so
 * an out-of-range value picks the nearest entry.
 */
#include "KnobArt.h"

#include "ArtStyle.h"

namespace VontaAssets::KnobArt
{

namespace
{
    // The scale's travel, as the knobs turn: 135 degrees either side of 12 o'clock.
    constexpr float travel = juce::MathConstants<float>::pi * 0.75f;

    // Measures in pixels, scaled from the image side. Side 64 gives centre 32, cap radius 22.4 and
    // scale radius 28.48; its line would be 1.4 wide but is held at 2, while side 160 gives 3.52.
    struct Geometry
    {
        explicit Geometry (int sizeIndex)
            : side ((float) imageSide (sizeIndex)),
              centre (side * 0.5f),
              capRadius (side * 0.35f),
              scaleRadius (side * 0.445f),
              line (juce::jmax (2.0f, side * 0.022f))
        {
        }

        // Image y grows downwards, hence the minus before the cosine: angle 0 lands straight above
        // the centre and a quarter turn lands to its right.
        juce::Point<float> polar (float radius, float angle) const
        {
            // Angles clockwise from 12 o'clock, as the knob turns.
            return { centre + radius * std::sin (angle), centre - radius * std::cos (angle) };
        }

        juce::Path tick (float inner, float outer, float angle) const
        {
            juce::Path p;
            p.startNewSubPath (polar (inner, angle));
            p.lineTo (polar (outer, angle));
            return p;
        }

        // side must stay declared first, since members are initialised in declaration order and
        // the others are computed from it.
        float side, centre, capRadius, scaleRadius, line;
    };

    void strokeTick (juce::Graphics& g, const Geometry& k, float inner, float outer, float angle, float width)
    {
        g.strokePath (k.tick (inner, outer, angle), juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

const char* sizeName (int sizeIndex)
{
    static const char* const names[numSizes] = { "XS", "S", "M", "L" };
    return names[juce::jlimit (0, numSizes - 1, sizeIndex)];
}

const char* marksName (int marksIndex)
{
    static const char* const names[numMarks] = { "marks_grid", "marks_range-top-grid", "marks_range-top",
                                                 "marks_range", "marks_top", "shadow" };
    return names[juce::jlimit (0, numMarks - 1, marksIndex)];
}

int imageSide (int sizeIndex)
{
    static const int sides[numSizes] = { 64, 96, 128, 160 };
    return sides[juce::jlimit (0, numSizes - 1, sizeIndex)];
}

juce::Image drawFront (int sizeIndex)
{
    const Geometry k (sizeIndex);
    auto image = makeCanvas ((int) k.side, (int) k.side);
    juce::Graphics g (image);
    const auto capBounds = juce::Rectangle<float> (k.capRadius * 2.0f, k.capRadius * 2.0f).withCentre ({ k.centre, k.centre });

    // The cap turns, so its shading must look the same at every angle: a
    // gentle dome lit from straight on, darkening towards the rim.
    juce::ColourGradient dome (Palette::cap, k.centre, k.centre, Palette::capEdge, k.centre + k.capRadius, k.centre, true);
    // Keeps the cap colour flat out to 70% of the radius, so the darkening is confined to the
    // outer part.
    dome.addColour (0.7, Palette::cap);
    g.setGradientFill (dome);
    g.fillEllipse (capBounds);

    // A turned groove a little inside the rim, and the rim itself.
    g.setColour (Palette::rim.withAlpha (0.22f));
    g.drawEllipse (capBounds.reduced (k.capRadius * 0.2f), juce::jmax (1.0f, k.side * 0.008f));
    g.setColour (Palette::rim);
    // The inset is half the stroke width, which puts the rim's outer edge exactly on the cap's
    // edge.
    g.drawEllipse (capBounds.reduced (k.line * 0.35f), k.line * 0.7f);

    // The pointer, straight up at mid travel.
    g.setColour (Palette::ink);
    // For side 160 the pointer runs from radius 16.8 to 47.2, within the cap radius of 56. The
    // minimum width of 3 takes effect at side 64, where the factor gives 2.88.
    strokeTick (g, k, k.capRadius * 0.3f, k.capRadius - k.side * 0.055f, 0.0f, juce::jmax (3.0f, k.side * 0.045f));
    return image;
}

juce::Image drawMarks (int sizeIndex, int marksIndex)
{
    const Geometry k (sizeIndex);
    auto image = makeCanvas ((int) k.side, (int) k.side);
    juce::Graphics g (image);

    // The cap's shadow falls slightly downwards, as if lit from above.
    juce::Path cap;
    cap.addEllipse (juce::Rectangle<float> (k.capRadius * 2.0f, k.capRadius * 2.0f).withCentre ({ k.centre, k.centre }));
    // The shadow belongs to this layer because in the turning front image its downward offset
    // would turn with the cap.
    drawShadow (g, cap, Palette::shade.withAlpha (0.34f), juce::roundToInt (k.side * 0.06f), { 0, juce::roundToInt (k.side * 0.025f) });

    // An index that sets none of these three flags leaves just the shadow.
    const bool arc = marksIndex == marksRange || marksIndex == marksRangeTop || marksIndex == marksRangeTopGrid;
    const bool grid = marksIndex == marksGrid || marksIndex == marksRangeTopGrid;
    const bool top = marksIndex == marksTop || marksIndex == marksRangeTop || marksIndex == marksRangeTopGrid;

    const float tickIn = k.scaleRadius - k.side * 0.028f;
    const float tickOut = k.scaleRadius + k.side * 0.03f;

    if (arc)
    {
        juce::Path p;
        p.addCentredArc (k.centre, k.centre, k.scaleRadius, k.scaleRadius, 0.0f, -travel, travel, true);
        g.setColour (Palette::steel);
        g.strokePath (p, juce::PathStrokeType (k.line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        strokeTick (g, k, tickIn, tickOut, -travel, k.line);
        strokeTick (g, k, tickIn, tickOut, travel, k.line);
    }

    if (grid)
    {
        g.setColour (Palette::steel);
        const int ticks = sizeIndex == 0 ? 7 : 11;
        for (int i = 0; i < ticks; ++i)
        {
            // Dividing by ticks - 1 puts a tick on both ends of the travel: 7 ticks stand 45
            // degrees apart and 11 stand 27 apart. Both counts are odd, so one tick falls at 12
            // o'clock.
            const float angle = -travel + 2.0f * travel * (float) i / (float) (ticks - 1);
            // With the arc present, ticks start on it and point outwards only; without it they
            // straddle the scale radius.
            strokeTick (g, k, arc ? k.scaleRadius : tickIn, tickOut, angle, k.line * 0.8f);
        }
    }

    if (top)
    {
        g.setColour (Palette::ink);
        // Drawn after the grid, and slightly longer and wider, so the ink covers the steel tick at
        // 12 o'clock.
        strokeTick (g, k, tickIn, tickOut + k.side * 0.012f, 0.0f, k.line * 1.1f);
    }
    return image;
}

} // namespace VontaAssets::KnobArt
