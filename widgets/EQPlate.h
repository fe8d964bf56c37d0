#pragma once

#include "widgets/TabulaPlate.h"

/**
    The equaliser plate around the three drive-band knobs: no panel, the caption
    "EQ" near its top and, when showLines is set, a picture of equaliser lines
    below the caption's middle.
*/
class EQPlate : public TabulaPlate
{
public:
    EQPlate() = default;
    ~EQPlate() override;

    /** Loads the lines and the panel, sets the "EQ" caption in the semibold style
        and turns the panel off. */
    void setup (AssetArchive& archive);

    /** The lines at their own pixel size, centred across the plate's area, their
        top at the caption box's vertical centre. */
    void renderExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    juce::Image linesImage;
    bool showLines = true; // the large layout shows the lines, the small one not

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQPlate)
};
