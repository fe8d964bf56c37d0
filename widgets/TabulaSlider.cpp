/*
 * Prepares a fader for one orientation, then paints the track and, over it, the handle. setup
 * stores the orientation, handle size and track thickness; paint asks getTrackBounds and
 * getHandleBounds where to draw.
 */
#include "widgets/TabulaSlider.h"

#include "widgets/AssetArchive.h"

void TabulaSlider::setup (int newParameterIndex, VMParameterDelegate* newDelegate, AssetArchive& archive,
                          const juce::String& newLabel, bool isHorizontal)
{
    // Both images are loaded whichever way the fader lies; handleImage below picks one of them.
    horizontalHandleImage = loadAssetImage (archive, "fader_handle_horizontal.png");
    verticalHandleImage = loadAssetImage (archive, "fader_handle_vertical.png");

    parameterIndex = newParameterIndex;
    delegate = newDelegate;

    // The handle sizes are the layout's, whatever size the images come in.
    horizontal = isHorizontal;

    if (horizontal)
    {
        handleImage = horizontalHandleImage;
        handleWidth = 14.0f;
        handleHeight = 42.0f;
    }
    else
    {
        handleImage = verticalHandleImage;
        handleWidth = 38.0f;
        handleHeight = 18.0f;
    }

    auto style = makeRegularTextStyle (archive, { 0.0f, 0.0f });
    style.placement = VMPlacement::Bottom;
    style.offset = { 0.0f, 0.0f };

    // An empty image makes the background's renderImage return early, so the caption is all this
    // fader adds there through the inherited rendering.
    setImage ({});
    label = newLabel;
    textStyle = style;

    trackThickness = 2.0f;
}

void TabulaSlider::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff868a8d));
    g.fillRoundedRectangle (getTrackBounds(), 1.5f);

    if (handleImage.isValid())
        g.drawImage (handleImage, getHandleBounds(), juce::RectanglePlacement::stretchToFit);
}
