/*
 * Keeps the arguments as they are passed, with no check or conversion, so that the bar can take
 * its own copy of the whole look.
 */
#include "presetview/PresetBarStyle.h"

// hasArrows has no parameter: a style built from arguments starts with true, and a copy takes over
// the flag of its source.
PresetBarStyle::PresetBarStyle (juce::Font f, float height, juce::Image background,
                                juce::Colour text, juce::Colour invalidText,
                                juce::Image leftNormal, juce::Image leftDown, juce::Image leftDisabled,
                                juce::Image rightNormal, juce::Image rightDown, juce::Image rightDisabled,
                                float width, float arrowH)
    : font (f),
      fontHeight (height),
      backgroundImage (background),
      textColour (text),
      invalidTextColour (invalidText),
      leftArrowNormal (leftNormal),
      leftArrowDown (leftDown),
      leftArrowDisabled (leftDisabled),
      rightArrowNormal (rightNormal),
      rightArrowDown (rightDown),
      rightArrowDisabled (rightDisabled),
      arrowWidth (width),
      arrowHeight (arrowH),
      hasArrows (true)
{
}

PresetBarStyle::PresetBarStyle (const PresetBarStyle& other) = default;

PresetBarStyle::~PresetBarStyle() = default;
