#pragma once

#include <juce_graphics/juce_graphics.h>

#include "widgets/VMPixelFilter.h"

/**
    An ARGB software image with its pixel data held open for direct writing: one
    array of width x height pixels, row after row, each stored as the bytes blue,
    green, red, alpha (premultiplied). The composed background lives in one.
*/
class VMDynamicImage
{
public:
    /** Takes ownership of the filter. The image starts cleared. */
    VMDynamicImage (int width, int height, VMPixelFilter* filter);
    virtual ~VMDynamicImage();

    /** Every byte of the pixel data becomes 0. */
    virtual void clear();
    /** Lowers every pixel's colour bytes by colourStep and its alpha by alphaStep,
        each floored at 0. */
    virtual void fade (int alphaStep, int colourStep);
    /** Deletes the previous filter and takes ownership of the new one. */
    virtual void setPixelFilter (VMPixelFilter* filter);
    /** Sets the drawing colour and its premultiplied form. */
    virtual void setColour (juce::uint32 argb);
    /** Writes the premultiplied drawing colour; a pixel outside the image is ignored. */
    virtual void plotPixel (int x, int y);
    /** Writes argb unchanged; a pixel outside the image is ignored. */
    virtual void setPixel (int x, int y, juce::uint32 argb);

    VMPixelFilter* pixelFilter = nullptr; // owned
    juce::uint32 drawColour = 0xffffffff;
    juce::uint32 premultipliedColour = 0;
    int width = 0;
    int height = 0;
    juce::Image image;
    juce::Image::BitmapData* bitmapData = nullptr; // owned, read-write over the whole image

private:
    void writePixel (int x, int y, juce::uint32 argb);

    JUCE_DECLARE_NON_COPYABLE (VMDynamicImage)
};
