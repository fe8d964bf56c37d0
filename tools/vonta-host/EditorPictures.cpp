/*
 * Polls the editor's window: each turn runs the message loop briefly, so the editor can paint,
 * then grabs a picture to judge. A picture unchanged for 60 ms counts as settled.
 */
#include "EditorPictures.h"

#include "EditorSession.h"

namespace
{
    constexpr int pollMs = 5;
    constexpr int settledAfterMs = 60; // a picture unchanged this long has settled
    constexpr int settleTimeoutMs = 1000;

    double millisecondsSince (EditorPictures::Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (EditorPictures::Clock::now() - start).count();
    }
}

double EditorPictures::waitForFirstFrame (Clock::time_point since)
{
    const auto start = Clock::now();
    // The timeout counts from this call but the result from since: 300 ms spent opening the view
    // plus 50 ms until it paints give 350.
    while (millisecondsSince (start) < firstFrameTimeoutMs)
    {
        EditorSession::runMessageLoop (pollMs);
        if (! ScreenGrabber::isUniform (grab()))
            return millisecondsSince (since);
    }
    return -1.0;
}

juce::Image EditorPictures::settle()
{
    const auto start = Clock::now();
    juce::Image last = grab();
    auto lastChange = Clock::now();
    while (millisecondsSince (start) < settleTimeoutMs)
    {
        EditorSession::runMessageLoop (pollMs);
        juce::Image now = grab();
        if (! ScreenGrabber::samePicture (now, last))
        {
            last = now;
            lastChange = Clock::now();
        }
        else if (millisecondsSince (lastChange) >= settledAfterMs)
            break;
    }
    return last;
}

double EditorPictures::waitForChange (const juce::Image& before, Clock::time_point since)
{
    juce::Image last = before;
    bool changed = false;
    auto lastChange = Clock::now();
    // Returns the time of the last change, without the still period that proves it: a change at
    // 120 ms is confirmed at about 180 ms and reported as 120.
    while (millisecondsSince (since) < changeTimeoutMs)
    {
        EditorSession::runMessageLoop (pollMs);
        juce::Image now = grab();
        if (! ScreenGrabber::samePicture (now, last))
        {
            changed = true;
            last = now;
            lastChange = Clock::now();
        }
        else if (changed && millisecondsSince (lastChange) >= settledAfterMs)
            return std::chrono::duration<double, std::milli> (lastChange - since).count();
    }
    return -1.0;
}
