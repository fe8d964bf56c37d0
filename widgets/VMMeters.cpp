/*
 * Works out which LEDs of a row are lit at a level and draws them. One threshold curve decides
 * both the lighting and the colour zone, and looksDifferent applies the same lighting test as
 * paint, so its answer matches what would be drawn.
 */
#include "widgets/VMMeters.h"

#include <cmath>

VMMeters::VMMeters()
{
    setInterceptsMouseClicks (false, false);
}

VMMeters::~VMMeters() = default;

juce::uint32 VMMeters::ledColour (int colourIndex)
{
    switch (colourIndex)
    {
        case 0:  return 0xff55dd55;
        case 1:  return 0xffaaee55;
        case 2:  return 0xffff5555;
        default: return 0xff202020;
    }
}

namespace
{
    float thresholdOf (int i, int n)
    {
        // The square root packs the LEDs closer together towards the top. With 30 LEDs, number 0
        // gets -100 dB, number 15 about -25.8 and number 29 about 3.2.
        return 105.0f * std::pow ((float) i / (float) n, 0.5f) - 100.0f;
    }
}

bool VMMeters::isLit (int i, float level) const
{
    return level - 2.0f > thresholdOf (i, ledCount) && level > -99.9f;
}

int VMMeters::zoneOf (int i) const
{
    const float threshold = thresholdOf (i, ledCount);
    // With 30 LEDs, numbers 0 to 20 are green, 21 to 25 yellow and 26 to 29 red.
    return threshold > -3.0f ? 2 : (threshold > -13.0f ? 1 : 0);
}

bool VMMeters::looksDifferent (float level, float otherLevel) const
{
    // An LED's zone depends on its index and not on the level, so comparing the lit states is
    // enough.
    for (int i = 0; i < ledCount; ++i)
        if (isLit (i, level) != isLit (i, otherLevel))
            return true;
    return false;
}

void VMMeters::drawLed (juce::Graphics& g, juce::Rectangle<float> rect, int colourIndex)
{
    if (colourIndex >= 0 && colourIndex <= unlit)
        g.setColour (juce::Colour (ledColour (colourIndex)));

    g.fillEllipse (rect);
}

void VMMeters::paint (juce::Graphics& g)
{
    const int n = ledCount;
    const float s = ledSize;
    const float level = levelDb;

    if (n <= 0)
        return;

    // The LEDs fill the length from edge to edge: 120 px with 30 LEDs of 4 px gives a spacing of
    // 4, and the last one runs from 116 to 120.
    const float length = horizontal ? (float) getWidth() : (float) getHeight();
    // A single LED has no spacing to speak of; it sits at the start.
    const float spacing = n > 1 ? (length - s) / (float) (n - 1) : 0.0f;
    // The green image alone chooses the mode for the whole row; in image mode an LED whose own
    // picture is invalid is left undrawn.
    const bool useImages = ledImages[0].isValid();

    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<float> rect = horizontal
                                                ? juce::Rectangle<float> ((float) i * spacing, 0.0f, s, s)
                                                : juce::Rectangle<float> (0.0f, (float) getHeight() - (float) i * spacing - s, s, s);

        const int zone = zoneOf (i);
        const bool lit = isLit (i, level);

        if (useImages)
        {
            const auto& picture = lit ? ledImages[zone] : offImage;

            if (picture.isValid())
                g.drawImage (picture, rect, juce::RectanglePlacement::stretchToFit);
        }
        else
        {
            g.setColour (juce::Colour (ledColour (lit ? zone : unlit)));
            g.fillEllipse (rect);
        }
    }
}
