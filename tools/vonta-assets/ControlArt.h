#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VontaAssets
{

// The moving parts the widgets paint themselves: meter LEDs, fader caps,
// the XY pad's dot and the preset bar's step arrows.
namespace ControlArt
{
    enum LedKind
    {
        ledGreen = 0,
        ledYellow,
        ledRed,
        ledOff
    };

    // 8 x 8, stretched to a 4 x 4 LED.
    juce::Image drawLed (LedKind kind);

    // 28 x 84 for the 14 x 42 handle of the horizontal fader. Only its middle
    // 32 rows show inside the 32-pixel fader, and its caption may sit just
    // below, so the cap stays within rows 24 to 60 plus its shadow.
    juce::Image drawHorizontalHandle();

    // 76 x 36 for the 38 x 18 handle of the vertical fader; 3 pixels of it are
    // cut off at either side of the 32-pixel fader.
    juce::Image drawVerticalHandle();

    // 40 x 40: the pad takes a 20 x 20 dot from the active image.
    juce::Image drawDot (bool active);

    enum ArrowState
    {
        arrowNormal = 0,
        arrowPressed,
        arrowDisabled
    };

    // 80 x 80 for a 40 x 40 arrow centred in a 32 x 32 button, so the picture
    // keeps to the middle 64 x 64.
    juce::Image drawPresetArrow (bool pointsLeft, ArrowState state);
}

} // namespace VontaAssets
