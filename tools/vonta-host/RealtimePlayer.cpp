/*
 * Drives a hosted instance from a separate thread against a steady clock. The constructor prepares
 * the instance and sizes the buffers before it starts the thread, which then runs play until the
 * stop flag is seen. The destructor sets that flag, joins the thread and only then releases the
 * instance, so no block is processed after the release.
 */
#include "RealtimePlayer.h"

#include <chrono>
#include <limits>

RealtimePlayer::RealtimePlayer (PluginHost& h, std::vector<OfflineRender::MidiEvent> e)
    : host (h), events (std::move (e))
{
    host.prepare (sampleRate, blockSize, false);
    auto& instance = host.getInstance();
    // Processing is in place, so one buffer must hold the larger of the input and output counts.
    buffer.setSize (std::max (2, std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels())),
                    blockSize);
    // Room for every event of a block, so the audio thread never allocates.
    midi.ensureSize (4096);
    thread = std::thread ([this] { play(); });
}

RealtimePlayer::~RealtimePlayer()
{
    stopping = true;
    thread.join();
    host.release();
}

void RealtimePlayer::play()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto& instance = host.getInstance();

    // Due times count from the one start time, so lateness does not add up: the block at frame
    // 1536 is due 32 ms after the start.
    OfflineRender::forEachBlock ({ blockSize }, std::numeric_limits<long long>::max(), events,
                                 [&] (long long first, int n, const OfflineRender::MidiEvent* event,
                                      const OfflineRender::MidiEvent* end)
    {
        // Each block is due when its frames would start playing.
        std::this_thread::sleep_until (start + std::chrono::duration_cast<Clock::duration> (
                                                   std::chrono::duration<double> ((double) first / sampleRate)));
        // Checked after the sleep, so a stop requested during the wait skips the block.
        if (stopping)
            return false;

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        block.clear();
        midi.clear();
        for (; event != end; ++event)
            midi.addEvent (juce::MidiMessage (event->status, event->data1, event->data2), (int) (event->frame - first));
        instance.processBlock (block, midi);
        return true;
    });
}
