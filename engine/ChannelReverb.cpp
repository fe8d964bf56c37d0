/*
 * Builds the reverb from known delay lengths and checks whether any sound is left inside it. The
 * tables are static in the library, so they are restored both before the FreeVerb base is
 * constructed and after it. The scan for zeros supplies the flag that lets process skip the tick.
 */
#include "engine/ChannelReverb.h"

namespace
{
    // The library's tables at 44.1 kHz, as it ships them.
    constexpr int originalCombLengths[] = { 1617, 1557, 1491, 1422, 1356, 1277, 1188, 1116 };
    constexpr int originalAllpassLengths[] = { 225, 556, 441, 341 };

    // Reaches the library's protected tables; never instantiated.
    struct TableAccess : stk::FreeVerb
    {
        static int* combs() { return cDelayLengths; }
        static int* allpasses() { return aDelayLengths; }
        static constexpr int numCombs = nCombs;
        static constexpr int numAllpasses = nAllpasses;
    };

    // The copy loops run to the library's counts but read the arrays above, so a larger count
    // would run past their ends.
    static_assert (TableAccess::numCombs == 8 && TableAccess::numAllpasses == 4, "unexpected FreeVerb layout");
}

namespace detail
{
    // Runs before the FreeVerb constructor because ChannelReverb lists this base first; swapping
    // the bases would let the reverb size its lines from rescaled tables.
    FreeVerbDelayTables::FreeVerbDelayTables()
    {
        restore();
    }

    void FreeVerbDelayTables::restore()
    {
        for (int i = 0; i < TableAccess::numCombs; ++i)
            TableAccess::combs()[i] = originalCombLengths[i];
        for (int i = 0; i < TableAccess::numAllpasses; ++i)
            TableAccess::allpasses()[i] = originalAllpassLengths[i];
    }

    bool FreeVerbDelayTables::areOriginal()
    {
        for (int i = 0; i < TableAccess::numCombs; ++i)
            if (TableAccess::combs()[i] != originalCombLengths[i])
                return false;
        for (int i = 0; i < TableAccess::numAllpasses; ++i)
            if (TableAccess::allpasses()[i] != originalAllpassLengths[i])
                return false;
        return true;
    }
}

ChannelReverb::ChannelReverb()
{
    // Leave the shared tables as the library ships them for whoever builds next.
    restore();
    empty = holdsOnlyZeros();
}

bool ChannelReverb::holdsOnlyZeros() const
{
    auto delayHoldsZeros = [] (const stk::Delay& d) {
        auto& line = const_cast<stk::Delay&> (d); // tapOut only reads
        // The maximum is included because the line stores one sample more than its longest delay.
        for (unsigned long tap = 0; tap <= line.getMaximumDelay(); ++tap)
            if (line.tapOut (tap) != 0.0)
                return false;
        return true;
    };
    // The filters' last outputs count too: they are fed back into the combs and would bring sound
    // into lines that are all zero.
    for (int i = 0; i < nCombs; ++i)
        if (! delayHoldsZeros (combDelayL_[i]) || ! delayHoldsZeros (combDelayR_[i])
            || const_cast<stk::OnePole&> (combLPL_[i]).lastOut() != 0.0
            || const_cast<stk::OnePole&> (combLPR_[i]).lastOut() != 0.0)
            return false;
    for (int i = 0; i < nAllpasses; ++i)
        if (! delayHoldsZeros (allPassDelayL_[i]) || ! delayHoldsZeros (allPassDelayR_[i]))
            return false;
    return true;
}
