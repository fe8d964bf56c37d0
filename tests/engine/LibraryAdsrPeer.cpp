/*
 * Runs STK's envelope through one key-on and key-off, and exposes the address of its keyOff for
 * comparison.
 */
#include "LibraryAdsrPeer.h"

#include <stk/ADSR.h>

#include <cstdint>
#include <cstring>

namespace LibraryAdsrPeer
{

std::vector<double> run (double attack, double decay, double sustain, double release, int keyOnTicks, int keyOffTicks)
{
    stk::ADSR envelope;
    envelope.setAttackTime (attack);
    envelope.setSustainLevel (sustain);
    envelope.setDecayTime (decay);
    envelope.setReleaseTime (release);

    std::vector<double> out;
    envelope.keyOn();
    for (int i = 0; i < keyOnTicks; ++i)
        out.push_back (envelope.tick());
    envelope.keyOff();
    for (int i = 0; i < keyOffTicks; ++i)
        out.push_back (envelope.tick());
    return out;
}

const void* keyOffAddress()
{
    // A pointer to a non-virtual member holds the function's address first.
    void (stk::ADSR::*member)() = &stk::ADSR::keyOff;
    // The language has no cast from a member pointer to a data pointer, so the leading
    // pointer-sized bytes are copied out instead.
    std::uintptr_t address = 0;
    std::memcpy (&address, &member, sizeof (address));
    return reinterpret_cast<const void*> (address);
}

}
