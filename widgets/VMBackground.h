#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VMDynamicImage;

/**
    Composes the static layer of an editor into one image at twice the content's
    size: a fill, a stretched base picture, whatever the delegate paints, and then
    the background part of every VMBackgroundElement in the component tree. The
    editor recomposes it on layout changes and only draws the result in its paint.
*/
class VMBackground
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Paints the static background; g already scales by 2, and width and
            height are the content's size. */
        virtual void paintBackground (juce::Graphics& g, float width, float height) = 0;
    };

    VMBackground() = default;
    ~VMBackground();

    /** Replaces the composition with a new one for a content of width x height;
        renderedImage then points at an image of (2 width) x (2 height) pixels,
        truncated. */
    void render (juce::Component& root, float width, float height);

    /** The tree walk: each visible element draws itself, then each visible child
        that is not a VMBackgroundLayer is walked in turn, back to front. Offsets are
        the children's parent's position within the root, in content units. */
    static void renderElements (juce::Array<juce::Component*> children, VMDynamicImage* target,
                                float offsetX, float offsetY);

    Delegate* delegate = nullptr; // not owned
    juce::Colour fillColour { 0xff7f7f7f };
    juce::Image baseImage;
    juce::Image fallbackImage;              // shown by an owner before the first render
    VMDynamicImage* dynamicImage = nullptr; // owned; the last composition
    juce::Image* renderedImage = nullptr;   // the image inside dynamicImage

private:
    JUCE_DECLARE_NON_COPYABLE (VMBackground)
};
