#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Draws image scaled uniformly to area's width, turned by angleRadians (clockwise)
    about its own centre, with its unturned top left at area's top left. The opacity
    stays set in g afterwards. A null image draws nothing.
*/
void drawImageRotated (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angleRadians);
