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
};
