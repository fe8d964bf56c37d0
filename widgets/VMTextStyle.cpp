/*
 * Builds caption styles: the two factories load their font from the archive and go through the
 * four-argument constructor, then set the offset separately because no constructor takes it.
 */
#include "widgets/VMTextStyle.h"

#include "widgets/AssetArchive.h"

VMTextStyle::VMTextStyle()
    : VMTextStyle (0xff020202, 18.0f, juce::Font(), VMPlacement::Bottom)
{
}

VMTextStyle::VMTextStyle (juce::uint32 textColour, float height, juce::Font textFont, VMPlacement where)
    : placement (where),
      colour (textColour),
      extraColours { textColour, textColour },
      font (textFont),
      fontHeight (height)
{
    // Overrides whatever height the passed font had, so font and fontHeight start out equal;
    // changing fontHeight later does not resize font.
    font.setHeight (height);
}

VMTextStyle makeRegularTextStyle (AssetArchive& archive, juce::Point<float> offset)
{
    VMTextStyle style (0xFF4A4A4A, 24.0f, loadAssetFont (archive, "fonts/overpass-regular.ttf"), VMPlacement::Bottom);
    style.offset = offset;
    return style;
}

VMTextStyle makeSemiboldTextStyle (AssetArchive& archive, juce::Point<float> offset, VMPlacement placement)
{
    VMTextStyle style (0xFF4A4A4A, 30.0f, loadAssetFont (archive, "fonts/overpass-semibold.ttf"), placement);
    style.offset = offset;
    return style;
}
