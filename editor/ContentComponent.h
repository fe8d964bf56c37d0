#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMTooltipParent.h"

/** The editor's centred content area: the parent of the controls and the meters,
    and the host of the value tooltips. */
class ContentComponent : public juce::Component,
                         public VMTooltipParent
{
public:
    ContentComponent() = default;
    ~ContentComponent() override = default;

    /** Fills the area with colour; fully transparent, so nothing is drawn. */
    void paint (juce::Graphics& g) override;

    const juce::Colour colour { 0x00000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};
