#pragma once

#include "ScreenGrabber.h"

#include <chrono>

// The open editor's window watched while the message loop runs: until its
// first frame shows, until its picture stops changing, until it changes.
class EditorPictures
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int firstFrameTimeoutMs = 10000;
    static constexpr int changeTimeoutMs = 5000;

    EditorPictures (_XDisplay* display, unsigned long window) noexcept : grabber (display), window (window) {}

    juce::Image grab() const { return grabber.grab (window); }

    // Until the window shows more than one colour: the milliseconds from since
    // to then, or a negative time when it did not within firstFrameTimeoutMs.
    double waitForFirstFrame (Clock::time_point since);

    // Until the picture has stopped changing, or a second has passed (moving
    // meters never stop): the picture then.
    juce::Image settle();

    // Until the picture differs from before and has stopped changing: the
    // milliseconds from since to its last change, or a negative time when that
    // did not happen within changeTimeoutMs.
    double waitForChange (const juce::Image& before, Clock::time_point since);

private:
    ScreenGrabber grabber;
    unsigned long window;
};
