#pragma once

#include "ArtFonts.h"

namespace VontaPMArt
{

// The browser's button faces: a tinted rounded rectangle filling the image
// with a white label, and for the panel's buttons an icon in the tint's
// colour at the left; and the trash can of a user preset's row.
namespace ButtonArt
{
    enum class Icon { none, plus, tick, arrowIntoBox, arrowOutOfBox };

    struct Face
    {
        juce::String label;
        juce::Colour colour;          // the tint's colour, opaque; the icon's colour
        juce::uint8 tintAlpha;        // how strongly the fill shows it
        Icon icon = Icon::none;
        juce::Colour textColour = juce::Colours::white;
    };

    // Tint strengths: the panel's buttons and the dialogues' buttons, normal and pressed.
    inline constexpr juce::uint8 panelAlpha = 89, panelPressedAlpha = 51;
    inline constexpr juce::uint8 dialogueAlpha = 153, dialoguePressedAlpha = 52;

    juce::Image drawButton (const VontaAssets::ArtFonts& fonts, const Face& face, int width, int height);

    // A 36 x 36 trash can in the colour on a transparent ground.
    juce::Image drawTrashCan (juce::Colour colour);
}

} // namespace VontaPMArt
