/*
 * Passes a source pixel through, overwriting whatever the destination held.
 */
#include "widgets/VMPixelFilter.h"

void DefaultPixelFilter::filterPixel (juce::uint32& destination, juce::uint32 sourceARGB)
{
    destination = sourceARGB;
}
