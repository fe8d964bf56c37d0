#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>

// What the command-line programs share: path options, reading input files,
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

    // The largest input file (events, state) a program reads.
    constexpr juce::int64 maximumInputFileSize = 64 * 1024 * 1024;

    // The whole of an input file. Only regular files no larger than
    // maximumInputFileSize are read: a pipe or device could block or never end.
    // False, with why set to the reason ("not a regular file" and so on), otherwise.
    bool readInputFile (const juce::File& file, juce::MemoryBlock& data, juce::String& why);

    // The same as text, for a path relative to the working folder.
    bool readTextFile (const std::string& path, std::string& text, juce::String& why);
    bool readTextFile (const std::string& path, std::string& text);

    // A peak as dBFS; minus infinity for silence.
    double toDecibels (float peak);
}
