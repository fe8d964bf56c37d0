/*
 * Plays a benchmark scene on the engine in host-sized blocks: each block ramps the parameters,
 * begins the block, queues keys as MIDI and then renders frame by frame. Keys are queued one block
 * ahead, so the constructor fills the first window and each rendered block the one after its own.
 */
#include "Workloads.h"

#include "engine/RhodesChannel.h"
#include "processor/ParameterTable.h"

#include <stk/Stk.h>

namespace
{
    class VontaWorkload final : public Workload
    {
    public:
        VontaWorkload (Scene s, double rate, int block)
            : scene (s), sampleRate (rate), blockSize (block)
        {
            stk::Stk::setSampleRate (44100.0);
            channel = new RhodesChannel (nullptr, nullptr, 44100.0f);
            channel->setSampleRate (rate);
            queueStrikes (0, block); // played by the first block
        }

        ~VontaWorkload() override { delete channel; }

        void renderBlock (float* left, float* right, int n) override
        {
            // The ramp lasts exactly this block: 256 frames at 48000 Hz take about 5.3 ms.
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                channel->setParameterRamped (i, ParameterTable::rows[i].normalisedDefault, (double) n / sampleRate);
            channel->beginBlock (0, n);
            // As the host's MIDI does, this block's keys sound in the next block.
            queueStrikes (framesDone + n, n);
            for (int j = 0; j < n; ++j)
            {
                float frame[2] = { 0.0f, 0.0f };
                channel->renderFrame (j, frame);
                left[j] = frame[0];
                right[j] = frame[1];
            }
            framesDone += n;
        }

    private:
        void queueStrikes (long from, int n)
        {
            // Positions count from the window's start: with blocks of 1024, a strike at frame
            // 96000 falls in the window from 95232, at position 768.
            forEachStrike (scene, sampleRate, from, from + n, [&] (int, int note, long frame) {
                const int position = (int) (frame - from);
                // The release goes first at the same position, so a key still held is let go
                // before it is struck again.
                channel->handleMidiMessage (0x80, (unsigned char) note, 64, position, true);
                channel->handleMidiMessage (0x90, (unsigned char) note, 100, position, true);
            });
        }

        Scene scene;
        double sampleRate;
        int blockSize;
        long framesDone = 0;
        RhodesChannel* channel = nullptr;
    };
}

Workload* createVontaWorkload (Scene scene, double sampleRate, int blockSize)
{
    return new VontaWorkload (scene, sampleRate, blockSize);
}
