#pragma once

#include "GalleryDelegate.h"

#include "widgets/TabulaTooltip.h"
#include "widgets/VMBackground.h"
#include "widgets/VMTooltipParent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace VontaGallery
{

/** Where a stage lies in the editor's content: the part of the panel picture
    behind it, so a widget is seen on the background it has in the editor. */
struct Backdrop
{
    float layoutWidth = 1024.0f; // the content the panel picture is stretched over
    float layoutHeight = 335.0f;
    juce::Point<float> origin;   // the stage's top left in that content
};

/**
    A small stand-in for the editor's content area: it hosts widgets and their
    tooltip, composes their background the way the editor does (fill, panel
    picture, then every widget's background part, at twice the stage's size) and
    paints the widgets on top at any scale.
*/
class GalleryStage : public juce::Component, public VMTooltipParent
{
public:
    GalleryStage (int width, int height, Backdrop backdrop);
    ~GalleryStage() override;

    /** Takes the widget and adds it on top of the others. */
    template <typename Widget>
    Widget& add (std::unique_ptr<Widget> widget)
    {
        auto& w = *widget;
        addAndMakeVisible (w);
        widgets.add (widget.release());
        return w;
    }

    /** The tooltip the delegate shows for one control; made on first use. */
    TabulaTooltip& makeTooltip (AssetArchive& archive);

    /** Composes the background at twice the stage's size over the product's panel
        colour; panel is the editor's background picture, or null without one. */
    void composeBackground (const juce::Image& panel);

    /** The stage at scale times its size: the composed background shown at half its
        pixel size, then the widgets' own paint. Composes first when needed. */
    juce::Image paintAt (float scale);

    static constexpr juce::uint32 panelColour = 0xFFD3E6F2;

    GalleryDelegate delegate; // outlives the widgets that point at it

private:
    Backdrop backdrop;
    VMBackground background;
    bool composed = false;
    std::unique_ptr<TabulaTooltip> tooltip;
    juce::OwnedArray<juce::Component> widgets;

    JUCE_DECLARE_NON_COPYABLE (GalleryStage)
};

} // namespace VontaGallery
