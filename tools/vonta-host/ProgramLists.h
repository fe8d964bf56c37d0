#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The program lists a hosted VST3 instance publishes through IUnitInfo: what a
// host's program menu and a validator's program scan read.
struct ProgramList
{
    juce::int32 id = 0;
    juce::String name;
    juce::StringArray programNames; // one per program the list declares
};

// Asked of the instance's component; false when it offers no IUnitInfo.
bool describeProgramLists (juce::AudioPluginInstance& instance, std::vector<ProgramList>& lists);
