/*
 * Draws a tooltip from a nine-slice box, an arrow and a single line of text, using images and a
 * font loaded once in the constructor. showFor turns the arrow on, adjusts the size and hands the
 * rest to VMTooltip::showFor. paintBox and paintText work from the component's current bounds.
 */
#include "widgets/TabulaTooltip.h"

#include "widgets/AssetArchive.h"
#include "widgets/NineSlice.h"

TabulaTooltip::TabulaTooltip (AssetArchive& archive)
{
    setBoxImage (loadAssetImage (archive, "scale9_tooltip_box.png"));
    arrowImage = loadAssetImage (archive, "scale9_tooltip_arrow.png");
    font = loadAssetFont (archive, "fonts/overpass-regular.ttf");
    font.setHeight (14.0f);
}

TabulaTooltip::~TabulaTooltip() = default;

void TabulaTooltip::setBoxImage (const juce::Image& boxImage)
{
    nineslice::cut (*this, boxImage);
}

void TabulaTooltip::paintBox (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    nineslice::draw (g, *this, 0.0f, 0.0f, w, h);

    if (arrowShown && arrowImage.isValid())
    {
        // Half its pixel size at the bottom centre; its lower half lies outside the
        // box and is cut off by the component's bounds.
        const auto aw = (float) arrowImage.getWidth();
        const auto ah = (float) arrowImage.getHeight();
        // For a 100 x 36 box and a 20 x 16 arrow, this is a 10 x 8 rectangle at (45, 30), reaching
        // 2 pixels below the box.
        g.drawImage (arrowImage, { w / 2 - aw / 4, h - ah / 4 - 2, aw / 2, ah / 2 },
                     juce::RectanglePlacement::stretchToFit);
    }
}

void TabulaTooltip::paintText (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff4a4a4a));
    g.setFont (font);
    // The last argument shortens text that is too wide with an ellipsis.
    g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
}

void TabulaTooltip::showFor (juce::Component* target, int width, int, VMPlacement placement,
                             float margin, juce::Point<float> offset, int newJustification)
{
    arrowShown = true;
    VMTooltip::showFor (target, width + 5, 36, placement, margin, offset, newJustification);
}
