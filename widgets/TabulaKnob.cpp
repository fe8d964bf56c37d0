/*
 * Sets up a knob of one fixed size and chooses how it is painted: size 0 from vector shapes, the
 * others through VMImageKnob::paint. setup keeps half the face's pixel size, and placeAt turns
 * that into bounds, so setup has to come first.
 */
#include "widgets/TabulaKnob.h"

#include "widgets/AssetArchive.h"
#include "widgets/KnobImageNames.h"

#include <cmath>

void TabulaKnob::setup (VMParameterDelegate* newDelegate, AssetArchive& archive, const juce::String& newLabel)
{
    sizeIndex = 1;
    marksIndex = 3;

    const auto front = loadAssetImage (archive, knobFrontImageName (sizeIndex).toRawUTF8());
    knobWidth = front.isValid() ? (float) front.getWidth() * 0.5f : 0.0f;
    knobHeight = front.isValid() ? (float) front.getHeight() * 0.5f : 0.0f;

    parameterIndex = 5;
    delegate = newDelegate;
    knobImage = front;

    auto style = makeRegularTextStyle (archive, { 0.0f, 0.0f });
    style.offset = { 0.0f, 10.0f };

    setAppearance (loadAssetImage (archive, knobMarksImageName (sizeIndex, marksIndex).toRawUTF8()), newLabel, style);
}

void TabulaKnob::placeAt (float x, float y)
{
    setBounds ((int) x, (int) y, (int) knobWidth, (int) knobHeight);
}

void TabulaKnob::paint (juce::Graphics& g)
{
    if (sizeIndex == 0)
        paintExtraSmall (g);
    else
        VMImageKnob::paint (g);
}

void TabulaKnob::paintExtraSmall (juce::Graphics& g)
{
    // Too small for the face image to read: a light disc, a thin ring with a gap at
    // the pointer, and the pointer dot in that gap.
    constexpr double pi = juce::MathConstants<double>::pi;
    const float a = getPointerAngle();
    // The dot below takes sin for x and cos for y, and y grows downwards, so its angle counts from
    // the bottom. Mirroring a this way makes a = 0 point up and a = pi / 2 point right.
    const float b = (float) (pi - (double) a);
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (juce::Colour (0xfffafafa));
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (juce::Colour (0xff4a4a4a));

    // Leaves 2 pixels on each side for the stroke and the dot. At a width of 20 the radius is 8
    // around 10, the same circle the dot's centre runs on.
    const float rx = (w - 4.0f) / 2.0f;
    const float ry = (h - 4.0f) / 2.0f;
    // Comes out as a again, since arcs count clockwise from the top: for a = 1, b is 2.14 and
    // start is 6.28 - 5.28 = 1. The ring then leaves out 0.3 radians on either side of the
    // pointer.
    const float start = (float) (2.0 * pi - ((double) b + pi));
    const float from = start + 0.3f;
    const float to = (float) ((double) start + 2.0 * pi - 0.3);

    juce::Path ring;
    ring.addCentredArc (rx + 2.0f, ry + 2.0f, rx, ry, 0.0f, from, to, true);
    g.strokePath (ring, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const float dotX = w / 2.0f + (w / 2.0f - 2.0f) * std::sin (b);
    const float dotY = h / 2.0f + (h / 2.0f - 2.0f) * std::cos (b);
    g.fillEllipse (dotX - 1.5f, dotY - 1.5f, 3.0f, 3.0f);
}

void TabulaKnob::renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (showLabel)
        VMBackgroundElement::renderLabel (g, area, origin);
}
