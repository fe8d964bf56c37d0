#pragma once

#include <juce_graphics/juce_graphics.h>

/** A font of a typeface made from embedded TrueType bytes, at the framework's
    default height; the default font when the platform refuses the bytes. */
juce::Font makeEmbeddedFont (const void* data, int size);
