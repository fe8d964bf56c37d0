#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMBackgroundElement.h"

/**
    One row of LEDs showing a level in dB. LED i lights when the level exceeds its
    threshold 105 (i / n)^0.5 - 100 dB by more than 2 dB; thresholds above -13 dB are
    yellow and above -3 dB red. It draws LED images when it has a green one and plain
    circles otherwise. Its element part stays empty, so it adds nothing to the
    composed background, and it ignores the mouse.
*/
class VMMeters : public juce::Component, public VMBackgroundElement
{
public:
    VMMeters();
    ~VMMeters() override;

    void paint (juce::Graphics& g) override;

    /** A circle in the colour of index 0 green, 1 yellow, 2 red, 3 unlit; any other
        index keeps the current colour. */
    virtual void drawLed (juce::Graphics& g, juce::Rectangle<float> rect, int colourIndex);

    /** Whether LED i (0 the first) of a meter of ledCount LEDs is lit at a level,
        and the colour zone it shows: 0 green, 1 yellow, 2 red. */
    bool isLit (int i, float level) const;
    int zoneOf (int i) const;

    /** Whether a meter at one level shows any LED differently at the other. */
    bool looksDifferent (float level, float otherLevel) const;

    /** The ARGB colour of a lit LED of zone 0, 1 or 2, and of an unlit one. */
    static juce::uint32 ledColour (int colourIndex);
    static constexpr int unlit = 3;

    juce::Image ledImages[3]; // lit LEDs of the green, yellow and red zones
    juce::Image offImage;
    // The product's LED size and count until the owner sets its own, so a meter
    // painted before its images are loaded still has a defined geometry.
    float ledSize = 4.0f;
    bool horizontal = true; // false: bottom to top
    int ledCount = 30;      // at least 2 for a row; 1 is drawn as a single LED
    float levelDb = -100.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMMeters)
};
