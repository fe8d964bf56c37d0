#pragma once

#include "widgets/VMImageKnob.h"

class AssetArchive;

/**
    A knob of one of four size classes (0 XS, 1 S, 2 M, 3 L) whose face and scale
    images are named after its size and marks kind. The smallest size is always
    drawn as a vector knob. The component's size is half the face image's.
*/
class TabulaKnob : public VMImageKnob
{
public:
    TabulaKnob() = default;
    ~TabulaKnob() override = default;

    /** Binds the knob to parameter 5 at size S with the "marks_range" scale below a
        regular caption. The bounds are left to placeAt. */
    void setup (VMParameterDelegate* delegate, AssetArchive& archive, const juce::String& label);

    /** Moves the knob's top left to (x, y), truncated, at its own size. */
    virtual void placeAt (float x, float y);

    void paint (juce::Graphics& g) override;
    void renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    int getSizeIndex() const noexcept { return sizeIndex; }
    int getMarksIndex() const noexcept { return marksIndex; }

    bool showLabel = true;

protected:
    int sizeIndex = 1;
    int marksIndex = 3;
    float knobWidth = 0.0f;
    float knobHeight = 0.0f;

private:
    void paintExtraSmall (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaKnob)
};
