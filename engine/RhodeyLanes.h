#pragma once

#include "engine/Rhodey.h"

#include <cstdint>

// The moving state of several sounding electric-piano instruments, laid out field
// by field across them (one "lane" per instrument), so that each step of a frame
// is one short loop over all of them. Lane by lane the loops compute exactly what
// stk::Rhodey::tick computes, the same operations in the same order; only the
// walk through each instrument's oscillator and envelope objects is gone.
//
// Between load and store the lanes, not the instruments, hold that state: whoever
// starts, stops, inspects or retunes an instrument stores the lanes first. The
// lanes copy the oscillators' and envelopes' rates, which only a note, a key-off,
// a control or a change of the process-wide rate alters; the owner reloads them
// after any of those.
class RhodeyLanes
{
public:
    static constexpr int maxLanes = 32;

    // Takes over the state of up to maxLanes instruments, which must be sounding
    // (not silent until their next event).
    void load (stk::Rhodey* const* instruments, int count);

    // Writes the state back into the instruments and empties the lanes.
    void store();

    int size() const { return count; }
    bool isLoaded() const { return count > 0; }

    // One frame of every lane, after the wobble settings every sounding voice
    // follows: left and right are what tick (0) and tick (1) give, finished is
    // true where the carrier envelope has come to rest. Returns true when a lane
    // finished or fell silent, after which the owner stores and sorts again.
    bool renderFrame (stk::StkFloat depth, stk::StkFloat rate, stk::StkFloat phaseOffset,
                      float* left, float* right, bool* finished);

private:
    // One envelope's fields across the lanes.
    struct Envelopes
    {
        int32_t state[maxLanes];
        stk::StkFloat value[maxLanes];
        stk::StkFloat target[maxLanes];
        stk::StkFloat attackRate[maxLanes];
        stk::StkFloat decayRate[maxLanes];
        stk::StkFloat releaseRate[maxLanes];
        stk::StkFloat sustainLevel[maxLanes];
        stk::StkFloat lastFrame[maxLanes];

        void load (int lane, const stk::ADSR& envelope);
        void store (int lane, stk::ADSR& envelope) const;
        stk::StkFloat tick (int lane); // stk::ADSR::tick, lane by lane
    };

    // One table oscillator's fields across the lanes.
    struct Oscillators
    {
        stk::StkFloat time[maxLanes];
        stk::StkFloat rate[maxLanes];
        stk::StkFloat lastOutput[maxLanes];

        void load (int lane, const stk::TableSineWave& oscillator);
        void store (int lane, stk::TableSineWave& oscillator) const;
    };

    stk::Rhodey* instruments[maxLanes] = {};
    int count = 0;
    bool rendered = false; // a frame has run since the load

    Oscillators modulator;       // operator 1
    Oscillators carrier;         // operator 0
    stk::StkFloat carrierOffset[maxLanes]; // operator 0's remembered phase offset
    Oscillators wobbleLeft;      // the left wobble oscillator
    Oscillators wobbleRight;     // the right one
    Envelopes carrierEnvelope;   // envelope 0
    Envelopes modulatorEnvelope; // envelope 1

    stk::StkFloat modulatorGain[maxLanes]; // gains_[1]
    stk::StkFloat control1[maxLanes];
    stk::StkFloat carrierGain[maxLanes];
    stk::StkFloat lowpassGain[maxLanes];
    stk::StkFloat lowpassCoefficient[maxLanes];
    stk::StkFloat lowpassState[maxLanes];
    stk::StkFloat levelScale[maxLanes];
    stk::StkFloat currentSample[maxLanes];

    // The wobble settings of the last frame, which the instruments keep.
    stk::StkFloat lastDepth = 0.0, lastRate = 0.0, lastPhaseOffset = 0.0;
};

// The instruments that are silent until their next event (see
// stk::Rhodey::isSilentUntilNextEvent), side by side under the same load and store
// rules as RhodeyLanes. A frame of a silent instrument moves on only what a later
// frame can read: the left wobble oscillator, at this frame's rate (it runs on from
// note to note). Everything else a frame writes is written again before it is next
// read, or cannot reach a sample:
// - the operators' phases: the next note-on resets them; a key-off before it ends
//   the sound within one frame, whose samples are zero whatever the phases;
// - the modulation amount the carrier remembers and the current sample stay zero,
//   and the low-pass memory stays where it rests (only the sign of a zero could
//   differ, and a zero added to a sum or multiplied into one changes nothing);
// - the right wobble oscillator, the depth, the offset and the wobble rates are set
//   again at the start of every rendered frame;
// - the envelopes in SUSTAIN do not move.
// Controls, which could wake an envelope without a note, never reach a voice's
// instrument in the engine.
class SilentRhodeyLanes
{
public:
    static constexpr int maxLanes = RhodeyLanes::maxLanes;

    void load (stk::Rhodey* const* instruments, int count);
    void store();

    // One frame of every lane: the left wobble oscillator steps at this rate.
    void skipFrame (stk::StkFloat rate);

private:
    stk::Rhodey* instruments[maxLanes] = {};
    int count = 0;
    bool skipped = false;
    bool withinTwoTables = true; // every position in [0, 2 x table length)
    stk::StkFloat lastRate = 0.0;
    stk::StkFloat time[maxLanes];
};
