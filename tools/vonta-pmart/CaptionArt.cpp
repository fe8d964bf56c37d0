#include "CaptionArt.h"

#include "ArtStyle.h"

#include <cmath>

namespace VontaPMArt
{
namespace CaptionArt
{

namespace
{
    constexpr float capHeight = 10.0f;  // 5 pixels on screen: small, but clear of the list rows
    constexpr float tracking = 0.14f;   // the letters' spacing, as a share of the font height
    constexpr float wordSpacing = 2.5f; // a word gap, in letter gaps beyond the space itself

    // The caption's outline at the design size, its letters from x = 0 and its
    // baseline at y = 0. Words are set apart a little more than the tracking
    // alone would, so "PRESET NAME" reads as two words.
    juce::Path captionOutline (const juce::Font& font, const juce::String& text)
    {
        const float letterGap = tracking * font.getHeight();
        const float gap = font.getStringWidthFloat (" ") + letterGap * (1.0f + wordSpacing);
        juce::Path outline;
        float x = 0.0f;
        for (const auto& word : juce::StringArray::fromTokens (text, " ", ""))
        {
            auto path = VontaAssets::textOutline (font, word, tracking);
            const auto bounds = path.getBounds();
            outline.addPath (path, juce::AffineTransform::translation (x - bounds.getX(), 0.0f));
            x += bounds.getWidth() + gap;
        }
        return outline;
    }
}

std::vector<juce::Image> drawCaptions (const VontaAssets::ArtFonts& fonts, const std::vector<Caption>& captions)
{
    const auto probe = fonts.getFont (VontaAssets::semiboldFace, 100.0f);
    const auto font = fonts.getFont (VontaAssets::semiboldFace, capHeight / VontaAssets::capHeightRatio (probe));

    std::vector<juce::Path> outlines;
    float scale = 1.0f;
    for (const auto& c : captions)
    {
        outlines.push_back (captionOutline (font, c.text));
        const float width = outlines.back().getBounds().getRight();
        if (width > 0.0f)
            scale = juce::jmin (scale, ((float) c.width - 0.5f) / width);
    }

    // The capitals' middle on the image's middle, on whole pixels.
    const float baseline = std::round (((float) height + capHeight * scale) * 0.5f);
    std::vector<juce::Image> images;
    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto image = VontaAssets::makeCanvas (captions[i].width, height);
        juce::Graphics g (image);
        g.setColour (ink);
        g.fillPath (outlines[i], juce::AffineTransform::scale (scale).translated (0.0f, baseline));
        images.push_back (image);
    }
    return images;
}

} // namespace CaptionArt
} // namespace VontaPMArt
