#pragma once

#include <cstddef>
#include <vector>

// Lookup between MIDI controller numbers and parameter indices, built once from
// the parameter table. Controller 64 is the sustain pedal and never looked up.
class MidiControllerMap
{
public:
    MidiControllerMap();

    // Parameter index moved by a controller 0 to 127, or -1.
    int parameterFor (int controller) const
    {
        return (controller >= 0 && controller < 128) ? parameterForCc[(std::size_t) controller] : -1;
    }

    std::vector<int> ccForParameter;  // 9 entries, in parameter order
    std::vector<int> parameterForCc;  // 128 entries, -1 where no parameter
};
