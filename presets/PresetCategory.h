#pragma once

#include "presets/PresetEntry.h"

// One category of presets: a factory sub-folder or the user folder; a plain
// record copied whole, its entries included.
struct PresetCategory
{
    bool isUserCategory = false;
    juce::String displayName;          // its hash identifies the category in stored states
    juce::String folderName;           // sub-folder below "Factory Presets", or "User Presets"
    int index = 0;                     // position in the library's category array
    juce::Array<PresetEntry> presets;  // valid presets in listing order
};
