#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Runs one of the command-line programs the way a user does and collects what it said.
namespace ToolProcess
{
    struct Run
    {
        int exitCode = -1;   // -1: did not start, or did not finish in time
        juce::String output; // standard output and error together
    };

    // A program still running when the time is up is killed, so a program that
    // hangs fails its test instead of stalling the run.
    inline Run run (const juce::String& program, const juce::StringArray& arguments, int timeoutMs = 120000)
    {
        juce::StringArray command { program };
        command.addArray (arguments);
        juce::ChildProcess process;
        Run result;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        std::mutex mutex;
        std::condition_variable outputEnded;
        bool ended = false, killed = false;
        std::thread watchdog ([&]
        {
            std::unique_lock<std::mutex> lock (mutex);
            if (! outputEnded.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&] { return ended; }))
            {
                killed = true;
                process.kill();
            }
        });

        result.output = process.readAllProcessOutput();
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ended = true;
        }
        outputEnded.notify_one();
        watchdog.join();

        if (process.waitForProcessToFinish (killed ? 10000 : timeoutMs) && ! killed)
            result.exitCode = (int) process.getExitCode();
        return result;
    }
}
