/*
 * Keeps parameter values in a map and drives one tooltip from the gestures of one followed
 * control. A press arrives through beginParameterGesture, which sizes and shows the box; a later
 * change is stored first and then turned into its text. Until followWithTooltip has been called,
 * values are still kept but no tooltip is touched.
 */
#include "GalleryDelegate.h"

#include "widgets/TabulaTooltip.h"
#include "widgets/VMParameterComponent.h"

#include <cmath>

namespace VontaGallery
{

namespace
{
    constexpr int padSpeedIndex = 1;
    constexpr int padDepthIndex = 2;

    juce::String percent (float v) { return juce::String (juce::roundToInt (v * 100.0f)) + "%"; }
    bool onPad (int index) { return index == padSpeedIndex || index == padDepthIndex; }
}

void GalleryDelegate::setParameterValue (VMParameterComponent* sender, int index, float normalisedValue)
{
    // Stored before the text is made, because valueText reads the map, and for a pad index it
    // needs both pad entries, not just the changed one.
    values[index] = normalisedValue;
    if (sender == followed && tooltip != nullptr)
        tooltip->setText (valueText (index));
}

void GalleryDelegate::beginParameterGesture (VMParameterComponent* sender, int index)
{
    if (sender != followed || tooltip == nullptr)
        return;

    // Sized by the widest text measured in the tooltip's inherited font, as the
    // editor measures it; the tooltip widens and heightens the box itself.
    const auto& measuringFont = tooltip->VMTooltip::font;
    const int width = (int) std::ceil (measuringFont.getStringWidthFloat (widestValueText (index)));
    tooltip->showFor (sender, width + 6, 15, VMPlacement::Top, 2.0f, {}, juce::Justification::centred);
}

float GalleryDelegate::getParameterValue (int index) { return valueOf (index); }

void GalleryDelegate::followWithTooltip (VMParameterComponent* control, TabulaTooltip* newTooltip)
{
    followed = control;
    tooltip = newTooltip;
}

float GalleryDelegate::valueOf (int index) const
{
    // Looked up with find, so asking for an unset index gives 0 and adds no entry.
    const auto it = values.find (index);
    return it != values.end() ? it->second : 0.0f;
}

juce::String GalleryDelegate::valueText (int index) const
{
    // Speed runs linearly from 0.01 Hz at 0 to 6.00 Hz at 1: with 0.3 and 0.55 stored, the text is
    // "1.81 Hz, 55%".
    if (onPad (index))
        return juce::String (0.01 + 5.99 * valueOf (padSpeedIndex), 2) + " Hz, " + percent (valueOf (padDepthIndex));
    return percent (valueOf (index));
}

juce::String GalleryDelegate::widestValueText (int index)
{
    return onPad (index) ? "6.00 Hz, 100%" : "100%";
}

} // namespace VontaGallery
