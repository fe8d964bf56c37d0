#pragma once

#include "editor/TabulaEditor.h"
#include "widgets/EQPlate.h"
#include "widgets/ResizeableTabulaKnob.h"
#include "widgets/TabulaKnob.h"
#include "widgets/TabulaSlider.h"
#include "widgets/TabulaXYPad.h"

/**
    The instrument's editor: the wobble pad (speed across, depth up), the L/R phase
    and decay faders, the three drive knobs on the EQ plate, the air knob and the
    volume knob, in a large (1024 x 335) and a small (570 x 177) layout.
*/
class VontaAudioProcessorEditor : public TabulaEditor
{
public:
    explicit VontaAudioProcessorEditor (TabulaAudioProcessor& processor);
    ~VontaAudioProcessorEditor() override = default;

    /** Volume in dB, the pad's two parameters both as its speed in Hz and depth in
        percent, everything else in percent. */
    juce::String getValueText (int index, float normalisedValue) override;
    juce::String getWidestValueText (int index) override;
    /** In the small layout the pad's and the decay fader's tooltips overlap their
        control, which leaves them inside the content. */
    float getTooltipMargin (const juce::Component* control) override;
    void layoutLarge() override;
    void layoutSmall() override;

private:
    TabulaXYPad xyPad;
    TabulaSlider phaseSlider;
    TabulaSlider decaySlider;
    EQPlate eqPlate;
    ResizeableTabulaKnob lowKnob;
    ResizeableTabulaKnob midKnob;
    ResizeableTabulaKnob highKnob;
    TabulaKnob airKnob;
    ResizeableTabulaKnob volumeKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VontaAudioProcessorEditor)
};
