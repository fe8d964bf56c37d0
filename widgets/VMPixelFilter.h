#pragma once

#include <juce_core/juce_core.h>

/** Turns a source pixel into the pixel written to a VMDynamicImage. */
class VMPixelFilter
{
public:
    virtual ~VMPixelFilter() = default;
    virtual void filterPixel (juce::uint32& destination, juce::uint32 sourceARGB) = 0;
};

/** Writes the source pixel unchanged. */
class DefaultPixelFilter : public VMPixelFilter
{
public:
    void filterPixel (juce::uint32& destination, juce::uint32 sourceARGB) override;
};
