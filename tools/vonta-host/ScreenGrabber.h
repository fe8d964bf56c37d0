#pragma once

#include <juce_graphics/juce_graphics.h>

struct _XDisplay;

// Pictures of a window as it shows on the X display: its own pixels and those
// of every child window inside it. A hosted editor draws into a child window
// of its own, which painting the host's components would miss.
class ScreenGrabber
{
public:
    explicit ScreenGrabber (_XDisplay* display) noexcept : display (display) {}

    // The window's whole area; a null image when it is not mapped or not wholly
    // on the screen.
    juce::Image grab (unsigned long window) const;

    // True for a null image and for one of a single colour: nothing drawn yet.
    static bool isUniform (const juce::Image& image);

    static bool samePicture (const juce::Image& a, const juce::Image& b);

    // Writes through a temporary file, so a failed write leaves no broken PNG.
    static bool writePng (const juce::Image& image, const juce::File& file);

private:
    _XDisplay* display;
};
