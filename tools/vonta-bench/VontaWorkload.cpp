#include "Workloads.h"

#include "engine/RhodesChannel.h"
#include "processor/ParameterTable.h"

#include <stk/Stk.h>

namespace
{
    class VontaWorkload final : public Workload
    {
    public:
        VontaWorkload (double rate, int block)
            : sampleRate (rate)
        {
            stk::Stk::setSampleRate (44100.0);
            channel = new RhodesChannel (nullptr, nullptr, 44100.0f);
            channel->setSampleRate (rate);

            // Pedal down, 32 keys struck and released: every voice keeps sounding.
            channel->handleMidiMessage (0xB0, 64, 127, 0, true);
            for (int i = 0; i < benchmarkVoices; ++i)
                channel->handleMidiMessage (0x90, (unsigned char) (36 + 2 * i), 100, 0, true);
            for (int i = 0; i < benchmarkVoices; ++i)
                channel->handleMidiMessage (0x80, (unsigned char) (36 + 2 * i), 64, 1, true);

            float left[4096], right[4096];
            renderBlock (left, right, block < 4096 ? block : 4096);
            renderBlock (left, right, block < 4096 ? block : 4096);
        }

        ~VontaWorkload() override { delete channel; }

        void renderBlock (float* left, float* right, int n) override
        {
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                channel->setParameterRamped (i, ParameterTable::rows[i].normalisedDefault, (double) n / sampleRate);
            channel->beginBlock (0, n);
            for (int j = 0; j < n; ++j)
            {
                float frame[2] = { 0.0f, 0.0f };
                channel->renderFrame (j, frame);
                left[j] = frame[0];
                right[j] = frame[1];
            }
        }

        RhodesChannel* channel = nullptr;
        double sampleRate;
    };
}

Workload* createVontaWorkload (double sampleRate, int blockSize)
{
    return new VontaWorkload (sampleRate, blockSize);
}
