#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMBackgroundElement.h"

class AssetArchive;

/**
    A decorative panel behind a group of controls, drawn into the composed
    background from a nine-slice image. It paints nothing on screen itself; as a
    component it only has bounds for the background's tree walk to find. The panel
    is placed by the area (the plate's bounds in its parent, doubled), so an owner
    that is not itself a plate can embed one and draw it at its own area.
*/
class TabulaPlate : public juce::Component, public VMBackgroundElement
{
public:
    TabulaPlate();
    ~TabulaPlate() override;

    /** Lets the mouse through, then cuts "scale9_panel.png" from the archive. */
    void loadPanelImage (AssetArchive& archive);
    /** Cuts a panel image into its nine slices; a null image leaves nothing to draw. */
    void setPanelImage (const juce::Image& panelImage);

    /** The panel, when drawPanel is set. */
    void renderImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;
    /** The caption, when drawLabel is set. */
    void renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    juce::uint32 centreColour = 0; // ARGB of the panel image's middle pixel
    juce::Image topEdge, leftEdge, rightEdge, bottomEdge;
    juce::Image topLeft, topRight, bottomLeft, bottomRight;
    float cornerWidth = 0.0f; // a third of the panel image's width
    bool drawPanel = true;
    bool drawLabel = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabulaPlate)
};
