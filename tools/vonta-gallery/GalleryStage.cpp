#include "GalleryStage.h"

#include <algorithm>

namespace VontaGallery
{

GalleryStage::GalleryStage (int width, int height, Backdrop where)
    : backdrop (where)
{
    setSize (width, height);
    background.fillColour = juce::Colour (panelColour);
}

GalleryStage::~GalleryStage()
{
    widgets.clear();
    tooltip.reset();
}

TabulaTooltip& GalleryStage::makeTooltip (AssetArchive& archive)
{
    if (tooltip == nullptr)
        tooltip = std::make_unique<TabulaTooltip> (archive);
    return *tooltip;
}

void GalleryStage::composeBackground (const juce::Image& panel)
{
    background.baseImage = {};
    if (panel.isValid())
    {
        // The editor stretches its picture over the whole content; take the part
        // this stage covers, kept inside the content where the stage reaches past it.
        const float w = (float) getWidth(), h = (float) getHeight();
        const float x = juce::jlimit (0.0f, std::max (0.0f, backdrop.layoutWidth - w), backdrop.origin.x);
        const float y = juce::jlimit (0.0f, std::max (0.0f, backdrop.layoutHeight - h), backdrop.origin.y);
        const float sx = (float) panel.getWidth() / backdrop.layoutWidth;
        const float sy = (float) panel.getHeight() / backdrop.layoutHeight;
        const auto part = juce::Rectangle<float> (x * sx, y * sy, w * sx, h * sy).toNearestInt()
                              .getIntersection (panel.getBounds());
        if (! part.isEmpty())
            background.baseImage = panel.getClippedImage (part);
    }

    background.render (*this, (float) getWidth(), (float) getHeight());
    composed = true;
}

juce::Image GalleryStage::paintAt (float scale)
{
    if (! composed)
        composeBackground ({});

    const int w = getWidth(), h = getHeight();
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale), true);
    juce::Graphics g (image);
    // The stage is a piece of a wider panel: where resampling leaves the picture's
    // outermost pixels partly transparent, the panel shows through, not the sheet.
    g.fillAll (juce::Colour (panelColour));
    g.addTransform (juce::AffineTransform::scale (scale));
    if (background.renderedImage != nullptr)
        g.drawImage (*background.renderedImage, juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h),
                     juce::RectanglePlacement::stretchToFit);
    paintEntireComponent (g, false);
    return image;
}

} // namespace VontaGallery
