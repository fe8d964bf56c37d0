#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the preset bar, built by the editor from its assets; a plain record
    whose font and images are shared values. */
struct PresetBarStyle
{
    PresetBarStyle (juce::Font font, float fontHeight, juce::Image backgroundImage,
                    juce::Colour textColour, juce::Colour invalidTextColour,
                    juce::Image leftArrowNormal, juce::Image leftArrowDown, juce::Image leftArrowDisabled,
                    juce::Image rightArrowNormal, juce::Image rightArrowDown, juce::Image rightArrowDisabled,
                    float arrowWidth, float arrowHeight);
    PresetBarStyle (const PresetBarStyle& other);
    ~PresetBarStyle();

    juce::Font font;
    float fontHeight;
    juce::Image backgroundImage;      // stretched over the whole bar; may be null
    juce::Colour textColour;          // the name of a valid preset
    juce::Colour invalidTextColour;   // the name of an invalid one
    juce::Image leftArrowNormal, leftArrowDown, leftArrowDisabled;
    juce::Image rightArrowNormal, rightArrowDown, rightArrowDisabled;
    float arrowWidth;
    float arrowHeight;
    bool hasArrows;                   // the bar builds its arrow buttons
};
