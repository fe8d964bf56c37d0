/*
 * Builds image file names from two tables whose order defines the indices, so reordering an entry
 * changes which image a stored index selects.
 */
#include "widgets/KnobImageNames.h"

juce::String knobSizeName (int sizeIndex)
{
    static const char* const names[] = { "XS", "S", "M", "L" };

    if (sizeIndex < 0 || sizeIndex >= (int) std::size (names))
        return {};

    return names[sizeIndex];
}

juce::String knobMarksName (int marksIndex)
{
    static const char* const names[] = { "marks_grid", "marks_range-top-grid", "marks_range-top",
                                         "marks_range", "marks_top", "shadow" };

    if (marksIndex < 0 || marksIndex >= (int) std::size (names))
        return {};

    return names[marksIndex];
}

juce::String knobFrontImageName (int sizeIndex)
{
    return "knob_" + knobSizeName (sizeIndex) + "_front.png";
}

juce::String knobMarksImageName (int sizeIndex, int marksIndex)
{
    // An index out of range leaves its part empty rather than failing: size 9 with marks 5 gives
    // "knob__shadow.png".
    return "knob_" + knobSizeName (sizeIndex) + "_" + knobMarksName (marksIndex) + ".png";
}
