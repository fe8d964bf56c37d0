#include "CaptionArt.h"

#include "ArtStyle.h"

#include <cmath>

namespace VontaPMArt
{
namespace CaptionArt
{

namespace
{
    constexpr float capHeight = 10.0f; // 5 pixels on screen: small, but clear of the list rows
    constexpr float tracking = 0.14f;  // the letters' spacing, as a share of the font height

    // Every caption uses the same size; the widest text for its image sets it.
    float fontHeight (const VontaAssets::ArtFonts& fonts)
    {
        const auto probe = fonts.getFont (VontaAssets::semiboldFace, 100.0f);
        return 100.0f * capHeight / (100.0f * VontaAssets::capHeightRatio (probe));
    }
}

juce::Image drawCaption (const VontaAssets::ArtFonts& fonts, const juce::String& text, int width)
{
    auto image = VontaAssets::makeCanvas (width, height);
    const auto font = fonts.getFont (VontaAssets::semiboldFace, fontHeight (fonts));
    auto outline = VontaAssets::textOutline (font, text, tracking);
    const auto bounds = outline.getBounds();

    // Shrink only if the text would not fit; start on the first pixel and put
    // the capitals' middle on the image's middle, on whole pixels.
    const float room = (float) width - 1.0f;
    const float scale = bounds.getWidth() > room ? room / bounds.getWidth() : 1.0f;
    const float baseline = std::round (((float) height + capHeight * scale) * 0.5f);
    outline.applyTransform (juce::AffineTransform::scale (scale).translated (-bounds.getX() * scale, baseline));

    juce::Graphics g (image);
    g.setColour (ink);
    g.fillPath (outline);
    return image;
}

} // namespace CaptionArt
} // namespace VontaPMArt
