#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMMeters.h"

class AssetArchive;

/**
    The product's stereo output meter: two vertical rows of 30 LEDs of 4 pixels side
    by side. The owner feeds it each channel's peak in dB every 16 ms; a level rises
    at once and falls by at most 1 dB per update.
*/
class TabulaMeters : public juce::Component
{
public:
    TabulaMeters() = default;
    ~TabulaMeters() override = default;

    /** Loads the LED images and sets both meters up; once, before the meter is shown. */
    void loadImages (AssetArchive& archive);
    /** Shows the new levels: a higher one at once, a lower one 1 dB per call. A
        level that is not a number counts as no signal; an infinite one as the
        loudest the meter shows, so it falls back again like any other. */
    void setLevels (float leftDb, float rightDb);
    void resized() override;

    /** Every LED of any row is lit at this level, and falling from it takes a
        few updates only. */
    static constexpr float fullScaleDb = 7.0f;

    VMMeters left;
    VMMeters right;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaMeters)
};
