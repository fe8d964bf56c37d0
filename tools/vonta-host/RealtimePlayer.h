#pragma once

#include "OfflineRender.h"
#include "PluginHost.h"

#include <atomic>
#include <thread>
#include <vector>

// Plays MIDI events through a hosted instance at about real time, on an audio
// thread of its own, as a host does while its editor is open: 48 kHz, blocks
// of 512 stereo frames, each block handed over when its time comes. After the
// last event it goes on with silence until stopped, so meters fall as they would.
class RealtimePlayer
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    // Prepares the instance for real-time processing and starts the thread.
    RealtimePlayer (PluginHost& host, std::vector<OfflineRender::MidiEvent> events);

    // Stops the thread after its current block and releases the instance's resources.
    ~RealtimePlayer();

    RealtimePlayer (const RealtimePlayer&) = delete;
    RealtimePlayer& operator= (const RealtimePlayer&) = delete;

private:
    void play();

    PluginHost& host;
    std::vector<OfflineRender::MidiEvent> events;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
