#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMTextStyle.h"

class VMDynamicImage;

/**
    The second base of every widget that puts a static image, extras or a caption
    into the composed background. The widget is a juce::Component through its first
    base; the background's tree walk finds this part by its dynamic type.

    Everything here draws in the background's doubled coordinates: area is the
    owner's bounds within its parent, doubled; origin is the owner's top left within
    the composed root, doubled.
*/
class VMBackgroundElement
{
public:
    struct ImageSize
    {
        float width = 0.0f;
        float height = 0.0f;
    };

    VMBackgroundElement() = default;
    virtual ~VMBackgroundElement() = default;

    /** Draws the image at its own pixel size, centred on the owner (by origin). */
    virtual void renderImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);
    /** Draws the caption into its box, when there is one. */
    virtual void renderLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);
    /** Whatever a widget adds between its image and its caption; nothing here. */
    virtual void renderExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);
    /** Draws image, extras and caption of owner into target, in that order,
        through one fresh graphics context on the target's image. */
    virtual void renderInto (const juce::Component& owner, float originX, float originY, VMDynamicImage* target);
    /** The caption's box; empty for an empty caption. */
    virtual juce::Rectangle<float> getLabelBounds (juce::Rectangle<float> area, juce::Point<float> origin) const;
    virtual void setAppearance (juce::Image newImage, juce::String newLabel, const VMTextStyle& style);
    /** Stores the image together with its pixel size (0 x 0 for a null image). */
    virtual void setImage (juce::Image newImage);

    /** The justification flags a caption at that placement is drawn with. */
    static int labelJustification (VMPlacement placement);

    VMTextStyle textStyle;
    juce::Image image;
    juce::String label;
    juce::Point<float> imageOffset;
    ImageSize imageSize;
};
