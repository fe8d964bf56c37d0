#pragma once

#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The factory presets as the build describes them in a text table, and the
// tree of preset files made from it.
namespace FactoryPresetTable
{
    struct Preset
    {
        juce::String name;
        std::array<float, ParameterTable::numParameters> values {}; // normalised, table order
    };

    struct Category
    {
        juce::String name;
        std::vector<Preset> presets;
    };

    // Parses the table: one preset a line, "category | name | values", where
    // values are nine normalised numbers in parameter order or the word
    // "defaults" for the parameter table's defaults; "#" starts a comment line.
    // Categories and their presets keep the order of first appearance. False with
    // a message naming the line on any malformed or unusable line.
    bool parse (const juce::String& text, std::vector<Category>& categories, juce::String& error);

    // The 60 bytes of a preset file holding these values and two zero words.
    juce::MemoryBlock makePresetFile (const Preset& preset);

    // Writes one sub-folder per category into factoryFolder, named with a
    // two-digit ordering prefix ("01_Name"), each holding one file per preset
    // ("01_Name.vontapreset"), so that the library lists them in table order under
    // their table names. False with a message when a folder or file cannot be
    // written.
    bool writeTree (const std::vector<Category>& categories, const juce::File& factoryFolder, juce::String& error);
}
