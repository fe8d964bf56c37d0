#pragma once

#include <string>
#include <utility>
#include <vector>

// The command line of vonta-host, checked as far as it can be without the plug-in.
struct HostCommandLine
{
    enum class Command { help, info, render };

    Command command = Command::help;
    std::string bundle;

    // render
    double sampleRate = 0.0;
    std::vector<int> blockSizes;
    long long numFrames = 0;
    std::string eventsPath, outPath, stateInPath, stateOutPath;
    std::vector<std::pair<int, float>> parameters; // host parameter index, normalised value; in order given

    static const char* usage();

    // On failure returns false and sets error to a message for the user.
    static bool parse (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error);
};
