#pragma once

#include <juce_core/juce_core.h>

#include <iostream>
#include <string>

// How vonta-host's commands end: a message on the error stream and the exit status.
namespace HostExit
{
    constexpr int badInput = 2;      // arguments, input files, the display
    constexpr int pluginFailure = 1; // the plug-in cannot be loaded or driven

    inline int fail (const juce::String& message, int code)
    {
        std::cerr << "vonta-host: " << message << "\n";
        return code;
    }

    // A path from the command line, relative to the working folder.
    inline juce::File fileFromArgument (const std::string& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
    }
}
