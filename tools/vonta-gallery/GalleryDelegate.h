#pragma once

#include "widgets/VMParameterDelegate.h"

#include <map>

class TabulaTooltip;

namespace VontaGallery
{

/**
    Stands in for the editor behind the gallery's widgets: it holds the parameter
    values (a control's changes are kept, as a host would), and for one followed
    control it shows the value tooltip the way the editor does during a gesture:
    placed above the control on the press, its text following every change.
*/
class GalleryDelegate : public VMParameterDelegate
{
public:
    void setParameterValue (VMParameterComponent* sender, int index, float normalisedValue) override;
    void beginParameterGesture (VMParameterComponent* sender, int index) override;
    float getParameterValue (int index) override;

    /** Shows tooltip for control's gestures from now on. */
    void followWithTooltip (VMParameterComponent* control, TabulaTooltip* tooltip);

    /** A sample value text: the XY pad's two parameters (1 and 2) give its speed in
        hertz and its depth in percent, every other parameter a percentage. */
    juce::String valueText (int index) const;
    /** The longest text of that parameter, which sizes its tooltip. */
    static juce::String widestValueText (int index);

    std::map<int, float> values; // normalised, by parameter index

private:
    float valueOf (int index) const;

    VMParameterComponent* followed = nullptr;
    TabulaTooltip* tooltip = nullptr;
};

} // namespace VontaGallery
