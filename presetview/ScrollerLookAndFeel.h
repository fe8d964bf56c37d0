#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The thin scroll bar of the browser's lists: a dark track and a light thumb with
    fixed colours and no hover or pressed look. */
class ScrollerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
};
