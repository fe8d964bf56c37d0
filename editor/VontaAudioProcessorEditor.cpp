/*
 * Builds the product's panel on the shared editor base: it loads the pictures, ties the controls
 * to their parameters and gives the coordinates of the two layouts. The constructor fills the
 * content first and then calls initialiseEditor, whose first resize runs layoutLarge; later
 * resizes pick a layout by the editor's width. When a gesture begins, the base asks for the widest
 * text to size the tooltip, then for the current text on each value set. The pad covers two
 * parameters, so their texts read the pad's state too.
 */
#include "editor/VontaAudioProcessorEditor.h"

#include "editor/ValueFormatters.h"
#include "processor/ParameterTable.h"

namespace
{
    // Steps for setKnobSize. The volume knob is one step above the three drive knobs in both
    // layouts: L over M in the large one, M over S in the small one.
    enum KnobSize
    {
        sizeS = 1,
        sizeM = 2,
        sizeL = 3
    };
}

VontaAudioProcessorEditor::VontaAudioProcessorEditor (TabulaAudioProcessor& p)
    : TabulaEditor (p, "appdata/Assets.vma")
{
    background.fillColour = juce::Colour (0xFFD3E6F2);
    background.baseImage = loadImage ("vonta/bg.png");
    titleImage = loadImage ("vonta/title.png");
    titlePlacement = VMPlacement::TopLeft;
    logoImage = loadImage ("vellma.png");
    // In content coordinates, which do not scale with the layout: x = 855 lies beyond the small
    // content's width of 570.
    logoPosition = { 855.0f, 321.0f };
    setPresetBarUpperRight();

    xyPad.setup (this, archive, "SPEED", "DEPTH");
    content.addAndMakeVisible (xyPad);
    phaseSlider.setup (ParameterTable::wobblePhaseOffset, this, archive, "L/R PHASE", true);
    content.addAndMakeVisible (phaseSlider);
    decaySlider.setup (ParameterTable::sustainLength, this, archive, "DECAY", false);
    content.addAndMakeVisible (decaySlider);
    // Added before the drive knobs, which lie within its bounds in both layouts, so that they are
    // drawn over it and get the mouse first.
    eqPlate.setup (archive);
    content.addAndMakeVisible (eqPlate);

    const auto setUpKnob = [this] (ResizeableTabulaKnob& knob, int index, const char* caption, int size)
    {
        knob.setup (index, this, archive, caption);
        knob.setKnobSize (size);
        content.addAndMakeVisible (knob);
    };
    setUpKnob (lowKnob, ParameterTable::driveLow, "LOW", sizeM);
    setUpKnob (midKnob, ParameterTable::driveMid, "MID", sizeM);
    setUpKnob (highKnob, ParameterTable::driveHigh, "HIGH", sizeM);

    airKnob.setup (this, archive, "AIR");
    content.addAndMakeVisible (airKnob);

    setUpKnob (volumeKnob, ParameterTable::mainVolume, "VOLUME", sizeL);

    // Must follow the pictures and controls above, as it composes the background and lays the
    // controls out. The base constructor could not do this: layoutLarge is still pure virtual
    // there.
    initialiseEditor (1024.0f, 335.0f);

    // A VST3 host sizes only a view that says it can be resized, and reaches the
    // small layout only so. Its size check clamps a request into the limits, which
    // span both layouts; the editor then takes the whole layout's size and tells
    // the host, so the panel never floats in an empty frame nor is cut off.
    setResizable (true, false);
    setConstrainer (&layoutConstrainer);
}

juce::String VontaAudioProcessorEditor::getValueText (int index, float v)
{
    switch (index)
    {
        case ParameterTable::mainVolume:
            return formatGainAsDecibels (ParameterTable::plainFromNormalised (index, v));
        // The speed comes from v, the depth from the pad.
        case ParameterTable::wobbleSpeed:
            return formatFrequency (ParameterTable::plainFromNormalised (index, v)) + ", "
                   + formatPercent (xyPad.getYValue());
        case ParameterTable::wobbleAmplitude:
            // The pad shows one text for both of its parameters: speed and depth.
            return formatFrequency (ParameterTable::plainFromNormalised (ParameterTable::wobbleSpeed, xyPad.getXValue()))
                   + ", " + formatPercent (xyPad.getYValue());
        default:
            return formatPercent (v);
    }
}

juce::String VontaAudioProcessorEditor::getWidestValueText (int index)
{
    switch (index)
    {
        case ParameterTable::mainVolume:
            return formatGainAsDecibels (ParameterTable::rows[ParameterTable::mainVolume].maximum);
        case ParameterTable::wobbleSpeed:
        case ParameterTable::wobbleAmplitude:
            return formatFrequency (ParameterTable::rows[ParameterTable::wobbleSpeed].maximum) + ", " + formatPercent (0.0f);
        default:
            // Zero gives the longest percentage: below 1% there are two decimals, so "0.00%" has
            // five characters against four in "100%".
            return formatPercent (0.0f);
    }
}

float VontaAudioProcessorEditor::getTooltipMargin (const juce::Component* control)
{
    // Both controls start at y = 1 in the small content, so a box 15 high with a gap of 2 would
    // begin at 1 - 2 - 15 = -16, above the content. The negative gap lays it over the control
    // instead.
    if (! isLargeLayout (getWidth()) && (control == &xyPad || control == &decaySlider))
        return -30.0f;

    return 2.0f;
}

void VontaAudioProcessorEditor::layoutLarge()
{
    xyPad.setBounds (25, 57, 254, 254);

    phaseSlider.textStyle.placement = VMPlacement::Bottom;
    phaseSlider.textStyle.offset = { 0.0f, -10.0f };
    phaseSlider.setBounds (297, 64, 174, 32);

    decaySlider.textStyle.placement = VMPlacement::Bottom;
    decaySlider.setBounds (368, 137, 32, 174);

    eqPlate.showLines = true;
    eqPlate.setBounds (496, 130, 208, 85);

    lowKnob.setKnobSize (sizeM);
    lowKnob.placeAt (496.0f, 151.0f);
    midKnob.setKnobSize (sizeM);
    midKnob.placeAt (568.0f, 151.0f);
    highKnob.setKnobSize (sizeM);
    highKnob.placeAt (640.0f, 151.0f);

    airKnob.placeAt (856.0f, 80.0f);

    volumeKnob.setKnobSize (sizeL);
    volumeKnob.placeAt (840.0f, 179.0f);

    meters.setBounds (996, 124, 13, 135);
}

// Runs only after layoutLarge, since the editor opens at 1024 wide. What the two layouts set
// differently has to be set in both, or it would carry over from one to the other.
void VontaAudioProcessorEditor::layoutSmall()
{
    xyPad.setBounds (1, 1, 174, 174);

    phaseSlider.textStyle.placement = VMPlacement::Right;
    // Clears the -10 that layoutLarge sets for the caption below the slider.
    phaseSlider.textStyle.offset = { 0.0f, 0.0f };
    phaseSlider.setBounds (177, 136, 118, 32);

    // The decay fader keeps its caption below.
    decaySlider.setBounds (184, 1, 32, 118);

    eqPlate.showLines = false;
    eqPlate.setBounds (234, 37, 160, 67);

    lowKnob.setKnobSize (sizeS);
    lowKnob.placeAt (234.0f, 56.0f);
    midKnob.setKnobSize (sizeS);
    midKnob.placeAt (290.0f, 56.0f);
    highKnob.setKnobSize (sizeS);
    highKnob.placeAt (346.0f, 56.0f);

    airKnob.placeAt (408.0f, 82.0f);

    volumeKnob.setKnobSize (sizeM);
    volumeKnob.placeAt (472.0f, 66.0f);

    meters.setBounds (552, 36, 13, 135);
}
