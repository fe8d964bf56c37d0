#pragma once

#include <juce_core/juce_core.h>

// One preset of the library; a plain record passed by value. A default-made
// entry is empty: not valid, no name, both indices 0, no user flag, no path.
// Placeholders ("missing preset", "INIT", "error", an unsaved import) are empty
// entries with a name.
struct PresetEntry
{
    bool isValid = false;      // stands for a listed preset file that passed the check
    juce::String name;         // display name
    int index = 0;             // position among its category's valid files
    int categoryIndex = 0;
    bool isUserPreset = false; // copy of its category's user flag
    juce::String filePath;     // full path of the preset file
};
