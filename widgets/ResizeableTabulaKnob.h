#pragma once

#include "widgets/TabulaKnob.h"

/** The images of one knob size: the face and the six scale kinds, by marks index.
    Images share their pixels, so handing them on copies nothing. */
struct KnobImageSet
{
    juce::Image front;
    juce::Image marks[6];
};

/**
    A TabulaKnob that holds the images of all four sizes and switches between them
    when the editor changes layout.
*/
class ResizeableTabulaKnob : public TabulaKnob
{
public:
    ResizeableTabulaKnob() = default;
    ~ResizeableTabulaKnob() override = default;

    /** Loads all four sizes and binds the knob; it starts at size XS with the
        "marks_grid" scale below a regular caption. */
    void setup (int parameterIndex, VMParameterDelegate* delegate, AssetArchive& archive, const juce::String& label);

    /** Shows the face and "marks_range" scale of that size (0 to 3); the caption and
        the bounds stay until the next placeAt. Other indices are ignored. */
    void setKnobSize (int sizeIndex);

    /** Moves the knob's top left to (x, y), truncated, at half the current face
        image's size (0 x 0 without one). */
    void placeAt (float x, float y) override;

private:
    KnobImageSet imageSets[4];
    // 0: regular, for XS and S; 1: semibold, for M and L.
    VMTextStyle captionStyles[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeableTabulaKnob)
};
