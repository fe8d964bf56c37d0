/*
 * Passes itself to nineslice::cut to be filled from one panel image, and to nineslice::draw when
 * the background is composed. An image has to be set before a panel can appear. Both draw flags
 * are read at render time, so changing one shows only in the next composition.
 */
#include "widgets/TabulaPlate.h"

#include "widgets/AssetArchive.h"
#include "widgets/NineSlice.h"

TabulaPlate::TabulaPlate() = default;

TabulaPlate::~TabulaPlate()
{
    topEdge = {};
    leftEdge = {};
    rightEdge = {};
    bottomEdge = {};
    topLeft = {};
    topRight = {};
    bottomLeft = {};
    bottomRight = {};
}

void TabulaPlate::loadPanelImage (AssetArchive& archive)
{
    setInterceptsMouseClicks (false, false);
    setPanelImage (loadAssetImage (archive, "scale9_panel.png"));
}

void TabulaPlate::setPanelImage (const juce::Image& panelImage)
{
    nineslice::cut (*this, panelImage);
}

void TabulaPlate::renderImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float>)
{
    if (drawPanel)
        nineslice::draw (g, *this, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

void TabulaPlate::renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (drawLabel)
        VMBackgroundElement::renderLabel (g, area, origin);
}
