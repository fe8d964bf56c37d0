#pragma once

#include <juce_core/juce_core.h>

// Runs one of the command-line programs the way a user does and collects what it said.
namespace ToolProcess
{
    struct Run
    {
        int exitCode = -1;   // -1: did not start, or did not finish in time
        juce::String output; // standard output and error together
    };

    inline Run run (const juce::String& program, const juce::StringArray& arguments, int timeoutMs = 120000)
    {
        juce::StringArray command { program };
        command.addArray (arguments);
        juce::ChildProcess process;
        Run result;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;
        result.output = process.readAllProcessOutput();
        if (process.waitForProcessToFinish (timeoutMs))
            result.exitCode = (int) process.getExitCode();
        return result;
    }
}
