#include "presetview/PMEmbeddedFont.h"

juce::Font makeEmbeddedFont (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    // A font made from a null typeface would crash at its first use.
    if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size))
        return juce::Font (typeface);

    return {};
}
