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
    class StkPeerWorkload final : public Workload
    {
    public:
        explicit StkPeerWorkload (double rate)
        {
            stk::Stk::setSampleRate (rate);
            reverb = new stk::FreeVerb();
            detail::FreeVerbDelayTables::restore(); // the library rescales them in place
            reverb->setEffectMix (0.245);
            for (int i = 0; i < benchmarkVoices; ++i)
            {
                auto* r = new stk::Rhodey();
                r->noteOn (440.0 * std::pow (2.0, (36 + 2 * i - 69) / 12.0), 100.0 / 127.0);
                voices.push_back (r);
            }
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
                stk::StkFloat sum = 0.0;
                for (auto* v : voices)
                    sum += v->tick();
                reverb->tick (sum, sum);
                left[j] = (float) reverb->lastOut (0);
                right[j] = (float) reverb->lastOut (1);
            }
        }

        std::vector<stk::Rhodey*> voices;
        stk::FreeVerb* reverb = nullptr;
    };
}

Workload* createStkPeerWorkload (double sampleRate, int)
{
    return new StkPeerWorkload (sampleRate);
}
