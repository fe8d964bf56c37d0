/*
 * Sets up the plate's caption and artwork once, then draws the lines image relative to both the
 * area and the caption box; if the image failed to load, nothing is drawn.
 */
#include "widgets/EQPlate.h"

#include "widgets/AssetArchive.h"

EQPlate::~EQPlate()
{
    linesImage = {};
}

void EQPlate::setup (AssetArchive& archive)
{
    linesImage = loadAssetImage (archive, "vonta/eq_lines.png");
    label = "EQ";
    loadPanelImage (archive);
    textStyle = makeSemiboldTextStyle (archive, { 0.0f, 38.0f }, VMPlacement::Top);
    drawPanel = false;
}

void EQPlate::renderExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (! showLines || ! linesImage.isValid())
        return;

    const auto iw = (float) linesImage.getWidth();
    const auto ih = (float) linesImage.getHeight();
    const auto caption = getLabelBounds (area, origin);

    // Across from the area, down from the caption (which follows the origin).
    g.drawImage (linesImage,
                 { area.getX() + (area.getWidth() - iw) / 2, caption.getY() + caption.getHeight() / 2, iw, ih },
                 juce::RectanglePlacement::stretchToFit);
}
