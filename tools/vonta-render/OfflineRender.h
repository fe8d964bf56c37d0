#pragma once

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

    // Renders settings.numFrames frames. Sets the thread's floating-point mode
    // as the audio callback does while it runs.
    Result render (const Settings& settings);
}
