/*
 * Holds a software image whose pixel memory stays open from construction to destruction, so
 * clearing, fading and single-pixel writes touch the bytes directly. setColour prepares the value
 * that plotPixel writes, while setPixel takes its own. Both end in one bounds-checked write.
 */
#include "widgets/VMDynamicImage.h"

#include <cstring>

// The bitmap access is opened on image, so image must stay declared before bitmapData in the
// class.
VMDynamicImage::VMDynamicImage (int w, int h, VMPixelFilter* filter)
    : pixelFilter (filter),
      width (w),
      height (h),
      // A software image, so the bitmap data is the image's own pixel memory.
      image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType()),
      bitmapData (new juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite))
{
}

VMDynamicImage::~VMDynamicImage()
{
    delete pixelFilter;
    // The access points into the image's pixels, so it ends before the image is let go.
    delete bitmapData;
    image = {};
}

void VMDynamicImage::clear()
{
    for (int y = 0; y < height; ++y)
        std::memset (bitmapData->getLinePointer (y), 0, (size_t) width * 4);
}

void VMDynamicImage::fade (int alphaStep, int colourStep)
{
    const auto lower = [] (juce::uint8 byte, int step)
    {
        // The subtraction runs in int, so 10 - 30 gives -20 and is floored at 0 instead of
        // wrapping round to 236.
        return (juce::uint8) juce::jlimit (0, 255, (int) byte - step);
    };

    for (int y = 0; y < height; ++y)
    {
        auto* p = bitmapData->getLinePointer (y);

        for (int x = 0; x < width; ++x, p += 4)
        {
            p[0] = lower (p[0], colourStep);
            p[1] = lower (p[1], colourStep);
            p[2] = lower (p[2], colourStep);
            p[3] = lower (p[3], alphaStep);
        }
    }
}

void VMDynamicImage::setPixelFilter (VMPixelFilter* filter)
{
    // Setting the current filter again must do nothing, or it would be deleted and then kept as a
    // dangling pointer.
    if (filter == pixelFilter)
        return;

    delete pixelFilter;
    pixelFilter = filter;
}

void VMDynamicImage::setColour (juce::uint32 argb)
{
    drawColour = argb;

    const juce::Colour c (argb);
    const float a = (float) c.getAlpha() / 255.0f;
    const float r = (float) c.getRed() / 255.0f;
    const float g = (float) c.getGreen() / 255.0f;
    const float b = (float) c.getBlue() / 255.0f;
    // Colour channels are scaled by alpha, as the image format expects: 0x80ff0000 becomes
    // 0x80800000.
    premultipliedColour = juce::Colour::fromFloatRGBA (r * a, g * a, b * a, a).getARGB();
}

void VMDynamicImage::plotPixel (int x, int y)
{
    writePixel (x, y, premultipliedColour);
}

void VMDynamicImage::setPixel (int x, int y, juce::uint32 argb)
{
    writePixel (x, y, argb);
}

void VMDynamicImage::writePixel (int x, int y, juce::uint32 argb)
{
    // Outside the image on any side is ignored rather than clamped onto an edge.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;

    auto* p = bitmapData->getPixelPointer (x, y);
    // The lowest byte goes first: 0x80402010 is stored as 10, 20, 40, 80.
    p[0] = (juce::uint8) (argb);
    p[1] = (juce::uint8) (argb >> 8);
    p[2] = (juce::uint8) (argb >> 16);
    p[3] = (juce::uint8) (argb >> 24);
}
