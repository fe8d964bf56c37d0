#include "presetview/ScrollerLookAndFeel.h"

void ScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width, int height,
                                         bool, int thumbStartPosition, int thumbSize, bool, bool)
{
    const juce::Rectangle<float> track (0.0f, 0.0f, (float) width, (float) (height - 2));
    const juce::Rectangle<float> thumb (0.0f, (float) thumbStartPosition, (float) width, (float) (thumbSize - 2));

    g.setColour (juce::Colour (0xff4e4e4e));
    if (! track.isEmpty())
        g.fillRoundedRectangle (track, 2.0f);

    // No room for a thumb: the framework passes a size of 0, and only the track shows.
    g.setColour (juce::Colour (0xffcccccc));
    if (! thumb.isEmpty())
        g.fillRoundedRectangle (thumb, 2.0f);
}
