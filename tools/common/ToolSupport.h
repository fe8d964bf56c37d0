#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>

// What the command-line programs share: path options, reading a text file,
// peaks in decibels.
namespace ToolSupport
{
    // An option that takes one path: "--out FILE". The path is taken relative to
    // the working folder.
    struct PathOption
    {
        const char* flag;
        bool& seen;
        juce::File& target;
    };

    enum class OptionResult
    {
        notThisOption, // arguments[i] is none of the options
        taken,         // the option and its path were read; i is on the path
        failed         // given twice or without a path; error says which
    };

    OptionResult takePathOption (const juce::StringArray& arguments, int& i,
                                 std::initializer_list<PathOption> options, juce::String& error);

    // The whole file as text; false when it is not a readable file.
    bool readTextFile (const std::string& path, std::string& text);

    // A peak as dBFS; minus infinity for silence.
    double toDecibels (float peak);
}
