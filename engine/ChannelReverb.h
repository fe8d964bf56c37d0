#pragma once

#include <stk/FreeVerb.h>

namespace detail
{
    // Puts the library reverb's process-wide delay tables back to their 44.1 kHz
    // lengths. The library rescales those tables in place whenever a reverb is
    // built at another rate, so each further reverb would be tuned from the
    // previous one's lengths instead of the originals.
    struct FreeVerbDelayTables
    {
        FreeVerbDelayTables();
        static void restore();
        static bool areOriginal();
    };
}

// The library's FreeVerb, built so that its tuning depends only on the rate at
// which it is built, never on how many reverbs were built before it; it also
// reports the effect mix it holds.
class ChannelReverb : private detail::FreeVerbDelayTables, public stk::FreeVerb
{
public:
    ChannelReverb();

    stk::StkFloat getEffectMix() const { return effectMix_; }

    // The library's tick, except while it holds nothing but zeros and is given
    // zeros: then its stereo frame is exactly +0, +0 and its delay lines would only
    // rotate zeros, so the tick is left out. It starts out empty; after a long run of
    // silent input it checks whether it has become empty again (flush-to-zero takes
    // its tail to exact zeros in about a minute).
    void process (stk::StkFloat left, stk::StkFloat right)
    {
        if (left == 0.0 && right == 0.0)
        {
            if (empty)
            {
                lastFrame_[0] = 0.0;
                lastFrame_[1] = 0.0;
                return;
            }
            if (++silentInputs >= recheckAfter)
            {
                silentInputs = 0;
                empty = holdsOnlyZeros();
            }
        }
        else
        {
            empty = false;
            silentInputs = 0;
        }
        tick (left, right);
    }

private:
    static constexpr int recheckAfter = 32768;

    bool holdsOnlyZeros() const;

    bool empty = false;
    int silentInputs = 0;
};
