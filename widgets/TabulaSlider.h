#pragma once

#include "widgets/VMSlider.h"

class AssetArchive;

/**
    The product's fader: a flat grey track and one of two handle images, with fixed
    handle sizes (14 x 42 lying, 38 x 18 standing). Without a handle image only the
    track is drawn.
*/
class TabulaSlider : public VMSlider
{
public:
    TabulaSlider() = default;
    ~TabulaSlider() override = default;

    /** Binds the fader and picks its orientation and handle; the caption sits below
        in the regular style. The bounds are left to the owner. */
    void setup (int parameterIndex, VMParameterDelegate* delegate, AssetArchive& archive,
                const juce::String& label, bool horizontal);

    void paint (juce::Graphics& g) override;

    juce::Image horizontalHandleImage;
    juce::Image verticalHandleImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaSlider)
};
