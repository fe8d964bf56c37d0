#pragma once

#include "widgets/VMTooltip.h"

class AssetArchive;

/**
    The product's value tooltip: a nine-slice box with an arrow at its bottom
    centre, text in Overpass Regular 14, always 36 pixels high. The box is drawn at
    the images' own pixel scale (a tooltip is not part of the doubled background).
*/
class TabulaTooltip : public VMTooltip
{
public:
    /** Cuts "scale9_tooltip_box.png", loads "scale9_tooltip_arrow.png" and the
        regular font from the archive; anything missing is simply not drawn. */
    explicit TabulaTooltip (AssetArchive& archive);
    ~TabulaTooltip() override;

    /** The same cut as a panel plate's. */
    void setBoxImage (const juce::Image& boxImage);

    void paintBox (juce::Graphics& g) override;
    void paintText (juce::Graphics& g) override;
    /** Five pixels wider than asked, always 36 high, with the arrow from now on. */
    void showFor (juce::Component* target, int width, int height, VMPlacement placement,
                  float margin, juce::Point<float> offset, int justification) override;

    juce::uint32 centreColour = 0;
    juce::Image topEdge, leftEdge, rightEdge, bottomEdge;
    juce::Image topLeft, topRight, bottomLeft, bottomRight;
    bool arrowShown = false; // set by the first showFor, never cleared
    juce::Image arrowImage;
    float cornerWidth = 0.0f;
    // Drawn with; the inherited VMTooltip::font stays the default font, and that
    // is the one an owner measures texts with.
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaTooltip)
};
