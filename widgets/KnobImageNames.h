#pragma once

#include <juce_core/juce_core.h>

/**
    Names of the knob images in the asset archive. Sizes are 0 "XS", 1 "S", 2 "M",
    3 "L"; marks kinds are 0 "marks_grid", 1 "marks_range-top-grid",
    2 "marks_range-top", 3 "marks_range", 4 "marks_top", 5 "shadow". An index
    outside those gives an empty name.
*/
juce::String knobSizeName (int sizeIndex);
juce::String knobMarksName (int marksIndex);

/** "knob_" + size + "_front.png": the turning face. */
juce::String knobFrontImageName (int sizeIndex);

/** "knob_" + size + "_" + marks + ".png": the scale drawn into the background. */
juce::String knobMarksImageName (int sizeIndex, int marksIndex);
