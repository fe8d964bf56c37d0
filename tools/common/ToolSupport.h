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
        bool required = false;
    };

    // A whole command line of path options: --help or -h sets showHelp and ends
    // the reading; anything else must be one of the options. False, with error
    // set, for an unknown argument, an option given twice or without its path,
    // or a required option missing (the first in the list says so).
    bool readPathOptions (const juce::StringArray& arguments, std::initializer_list<PathOption> options,
                          bool& showHelp, juce::String& error);

    // The exit code of a program refusing its input.
    constexpr int badInputExitCode = 2;

    // Whether every argument, and the working folder relative paths are taken
    // from, is valid UTF-8. JUCE's strings overrun their buffers on other bytes,
    // so a program refuses such a command line before any of it becomes one.
    // False with error set ("argument 2 is not valid UTF-8 text").
    bool commandLineIsText (int argc, const char* const* argv, std::string& error);

    // The most any input file may hold, bar the asset archive: far above every
    // real events file, state, preset table or font, and still cheap to hold.
    constexpr juce::int64 maximumInputFileSize = 64 * 1024 * 1024;

    // What became of an input file. Only regular files (links followed) are read:
    // a FIFO would block the program, and a device like /dev/zero never ends.
    enum class InputFile
    {
        read,       // a regular file within the size limit
        missing,    // nothing at the path
        refused,    // a folder, FIFO, device or socket, or larger than the limit
        unreadable  // a regular file that could not be opened or read
    };

    // The whole file into bytes. Opening never waits and nothing beyond the limit
    // is read. Unless read, error says why, as the end of a sentence about the
    // file ("it is a FIFO, not a regular file").
    InputFile readInputFile (const juce::File& file, juce::int64 maximumSize, juce::MemoryBlock& bytes, juce::String& error);

    // The same verdict without opening the file, for one that other code reads.
    InputFile checkInputFile (const juce::File& file, juce::int64 maximumSize, juce::String& error);

    // A text file named relative to the working folder, read as readInputFile
    // reads it (at most maximumInputFileSize); false with error set otherwise.
    bool readTextFile (const std::string& path, std::string& text, juce::String& error);

    // A peak as dBFS; minus infinity for silence.
    double toDecibels (float peak);
}
