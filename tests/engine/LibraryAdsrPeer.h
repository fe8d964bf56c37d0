#pragma once

#include <vector>

// The library's own envelope, reached from a file of its own that includes the
// library's header and none of the engine's, so the two classes of one name meet
// only at link time, where they must stay apart.
namespace LibraryAdsrPeer
{
    // Builds the library's envelope with these times and level, keys it on, ticks it
    // keyOnTicks times, keys it off and ticks it keyOffTicks times; returns every tick.
    std::vector<double> run (double attack, double decay, double sustain, double release,
                             int keyOnTicks, int keyOffTicks);

    // Where the library's keyOff lives in memory.
    const void* keyOffAddress();
}
