#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// Drives the sound engine offline exactly as the plug-in's audio callback does:
// a host's block schedule, MIDI delivered in the block containing its frame,
// parameters handed over with a one-block ramp.
namespace OfflineRender
{
    struct MidiEvent
    {
        long long frame = 0;
        unsigned char status = 0;
        unsigned char data1 = 0;
        unsigned char data2 = 0;
    };

    struct Settings
    {
        double sampleRate = 48000.0;
        std::vector<int> blockSizes { 512 };
        long long numFrames = 0;
        std::array<float, 9> parameters {};  // normalised, start values
        std::vector<MidiEvent> events;       // sorted by frame, stably
    };

    // The table defaults.
    std::array<float, 9> defaultParameters();

    // Parses an events text: one event a line, "FRAME on NOTE VELOCITY",
    // "FRAME off NOTE VELOCITY" or "FRAME cc NUMBER VALUE"; blank lines and
    // lines starting with '#' are skipped. On failure returns false and sets
    // error to a message naming the line.
    bool parseEvents (const std::string& text, std::vector<MidiEvent>& events, std::string& error);

    // Parses "B1,B2,...": non-negative block sizes, at least one above 0.
    bool parseBlockSizes (const std::string& text, std::vector<int>& sizes, std::string& error);

    // Parses "I=V" with I a parameter index 0 to 8 and V a value 0 to 1.
    bool parseParameter (const std::string& text, int& index, float& value, std::string& error);

    struct Result
    {
        std::vector<float> left, right;
        std::array<float, 9> finalParameters {};
    };

    // Walks the host's block schedule: the block sizes in turn, repeated, the last
    // block cut to the frames left. For each block, visit (start, numFrames,
    // firstEvent, endEvent) gets the block's first frame, its length and the
    // events whose frame lies inside it, in order; a visit returning false stops
    // the walk, and so does the result false.
    template <typename Visit>
    bool forEachBlock (const std::vector<int>& blockSizes, long long numFrames,
                       const std::vector<MidiEvent>& events, Visit&& visit)
    {
        long long start = 0;
        size_t nextEvent = 0;
        size_t blockIndex = 0;
        while (start < numFrames)
        {
            const int scheduled = blockSizes[blockIndex++ % blockSizes.size()];
            const int n = (int) std::min<long long> (scheduled, numFrames - start);
            const size_t firstEvent = nextEvent;
            while (nextEvent < events.size() && events[nextEvent].frame < start + n)
                ++nextEvent;
            if (! visit (start, n, events.data() + firstEvent, events.data() + nextEvent))
                return false;
            start += n;
        }
        return true;
    }

    // Renders settings.numFrames frames. Sets the thread's floating-point mode
    // as the audio callback does while it runs.
    Result render (const Settings& settings);
}
