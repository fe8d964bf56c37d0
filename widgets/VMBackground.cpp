/*
 * Composes the background afresh on each render and owns the result through dynamicImage.
 * renderedImage merely points into that object, so a copy of the pointer goes stale with the next
 * render. renderElements recurses through the component tree, adding up parent positions, so that
 * each element receives its place in the root in doubled units.
 */
#include "widgets/VMBackground.h"

#include "widgets/VMBackgroundElement.h"
#include "widgets/VMBackgroundLayer.h"
#include "widgets/VMDynamicImage.h"

VMBackground::~VMBackground()
{
    delete dynamicImage;
    dynamicImage = nullptr;
    renderedImage = nullptr;
    fallbackImage = {};
    baseImage = {};
}

void VMBackground::render (juce::Component& root, float width, float height)
{
    delete dynamicImage;
    renderedImage = nullptr;
    dynamicImage = new VMDynamicImage ((int) (2 * width), (int) (2 * height), new DefaultPixelFilter());

    {
        // This context lives only inside the block, so it is gone before the pixel view is
        // replaced below.
        juce::Graphics g (dynamicImage->image);
        g.fillAll (fillColour);

        if (baseImage.isValid())
            g.drawImage (baseImage, juce::Rectangle<float> (0.0f, 0.0f, 2 * width, 2 * height),
                         juce::RectanglePlacement::stretchToFit);

        if (delegate != nullptr)
        {
            g.saveState();
            g.addTransform (juce::AffineTransform::scale (2.0f));
            delegate->paintBackground (g, width, height);
            g.restoreState();
        }

        renderElements (root.getChildren(), dynamicImage, 0.0f, 0.0f);
    }

    // Drawing went through graphics contexts: take a fresh view of the pixels.
    delete dynamicImage->bitmapData;
    dynamicImage->bitmapData = new juce::Image::BitmapData (dynamicImage->image, juce::Image::BitmapData::readWrite);

    renderedImage = &dynamicImage->image;
}

void VMBackground::renderElements (juce::Array<juce::Component*> children, VMDynamicImage* target,
                                   float offsetX, float offsetY)
{
    for (auto* child : children)
    {
        if (! child->isVisible())
            continue; // hides its whole subtree

        // A child at x = 10 whose parent lies at 30 in the root gets an origin of (10 + 30) * 2 =
        // 80.
        if (auto* element = dynamic_cast<VMBackgroundElement*> (child))
            element->renderInto (*child, ((float) child->getX() + offsetX) * 2,
                                 ((float) child->getY() + offsetY) * 2, target);

        // A layer that is itself an element has been drawn just above; only its children are left
        // out.
        if (dynamic_cast<VMBackgroundLayer*> (child) == nullptr)
            renderElements (child->getChildren(), target,
                            (float) child->getX() + offsetX, (float) child->getY() + offsetY);
    }
}
