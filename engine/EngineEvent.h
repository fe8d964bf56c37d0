#pragma once

#include <cstdint>

// The engine's timed event record. Only the audio thread dispatches them.
enum EngineEventType : int32_t
{
    noteOnEvent = 0,
    noteOffEvent = 1,
    sustainEvent = 2
};

struct EngineEvent
{
    int32_t type = noteOnEvent;
    int32_t samplePosition = 0;  // frame within the block
    int32_t note = 0;            // 0 to 127
    double frequencyOrValue = 0; // Hz for notes, pedal value 0 to 1 for sustain
    double velocity = 0;         // 0 to 1
};
