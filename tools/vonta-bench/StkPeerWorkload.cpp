// The reference peer: the library's own stk::Rhodey and stk::FreeVerb. Kept in a
// file of its own, since the engine's classes of the same names must never meet
// the library's in one translation unit.

#include "Workloads.h"

#include "engine/ChannelReverb.h"

#include <stk/FreeVerb.h>
#include <stk/Rhodey.h>

#include <cmath>
#include <vector>

namespace
{
    // Plays the scene sample by sample: each frame first strikes the keys due on it, then sums the
    // struck instruments and feeds that sum to both reverb inputs.
    class StkPeerWorkload final : public Workload
    {
    public:
        StkPeerWorkload (Scene s, double rate)
            : scene (s), sampleRate (rate)
        {
            // The library's sample rate is global, and the reverb and instruments size themselves
            // from it when constructed, so it has to be set first.
            stk::Stk::setSampleRate (rate);
            reverb = new stk::FreeVerb();
            detail::FreeVerbDelayTables::restore(); // the library rescales them in place
            reverb->setEffectMix (0.245);
            for (int i = 0; i < benchmarkVoices; ++i)
                voices.push_back (new stk::Rhodey());
        }

        ~StkPeerWorkload() override
        {
            for (auto* v : voices)
                delete v;
            delete reverb;
        }

        void renderBlock (float* left, float* right, int n) override
        {
            for (int j = 0; j < n; ++j)
            {
                const long frame = framesDone + j;
                // A window of one frame makes each strike land on its exact sample, whatever the
                // block size.
                forEachStrike (scene, sampleRate, frame, frame + 1, [&] (int k, int note, long) {
                    // Note 69 gives 440 Hz; the lowest key, 36, lies 33 semitones below and gives
                    // about 65.4 Hz.
                    voices[(size_t) k]->noteOn (440.0 * std::pow (2.0, (note - 69) / 12.0), 100.0 / 127.0);
                    struck[(size_t) k] = true;
                });
                stk::StkFloat sum = 0.0;
                // A flag is never cleared once set, so a struck voice keeps ticking after it has
                // died away, while the idle scene costs only the reverb.
                for (int k = 0; k < benchmarkVoices; ++k)
                    if (struck[(size_t) k])
                        sum += voices[(size_t) k]->tick();
                reverb->tick (sum, sum);
                left[j] = (float) reverb->lastOut (0);
                right[j] = (float) reverb->lastOut (1);
            }
            framesDone += n;
        }

        Scene scene;
        double sampleRate;
        long framesDone = 0;
        std::vector<stk::Rhodey*> voices;
        std::vector<bool> struck = std::vector<bool> (benchmarkVoices, false);
        stk::FreeVerb* reverb = nullptr;
    };
}

Workload* createStkPeerWorkload (Scene scene, double sampleRate, int)
{
    return new StkPeerWorkload (scene, sampleRate);
}
