/*
 * Renders many electric-piano instruments together by copying their changing state into arrays,
 * running each stage of a frame as a loop over the lanes, and copying the state back. The owner
 * calls load, then one frame function per sample, then store before anything else touches an
 * instrument. Sounding instruments go through renderFrame; silent ones need only skipFrame, which
 * keeps their left wobble oscillator moving so that the next note finds it at the right phase.
 * Both classes remember the last frame's wobble settings and hand them back in store.
 */
#include "engine/RhodeyLanes.h"

namespace
{
    using stk::StkFloat;
    using stk::TableSineWave;

    constexpr StkFloat tableLength = TableSineWave::tableSize;
}

void RhodeyLanes::Envelopes::load (int lane, const stk::ADSR& e)
{
    state[lane] = e.state_;
    value[lane] = e.value_;
    target[lane] = e.target_;
    attackRate[lane] = e.attackRate_;
    decayRate[lane] = e.decayRate_;
    releaseRate[lane] = e.releaseRate_;
    sustainLevel[lane] = e.sustainLevel_;
    lastFrame[lane] = e.lastFrame_[0];
}

void RhodeyLanes::Envelopes::store (int lane, stk::ADSR& e) const
{
    // The rates and the sustain level are only read here.
    e.state_ = state[lane];
    e.value_ = value[lane];
    e.target_ = target[lane];
    e.lastFrame_[0] = lastFrame[lane];
}

// Returns the square of the envelope's level, so a level of 0.5 gives a gain of 0.25.
inline StkFloat RhodeyLanes::Envelopes::tick (int i)
{
    stk::ADSR::stepFields (state[i], value[i], target[i], attackRate[i], decayRate[i], releaseRate[i], sustainLevel[i],
                           lastFrame[i]);
    return value[i] * value[i];
}

void RhodeyLanes::Oscillators::load (int lane, const TableSineWave& o)
{
    time[lane] = o.time_;
    rate[lane] = o.rate_;
    lastOutput[lane] = o.lastOutput_;
}

// The rate is not written back: the operators' rates do not change in the lanes, and the wobble
// oscillators get theirs from the last frame's settings in RhodeyLanes::store.
void RhodeyLanes::Oscillators::store (int lane, TableSineWave& o) const
{
    o.time_ = time[lane];
    o.lastOutput_ = lastOutput[lane];
}

void RhodeyLanes::load (stk::Rhodey* const* source, int n)
{
    // Lanes still in use are written back first, or their instruments would lose the frames
    // rendered since the last load.
    if (isLoaded())
        store();
    // Instruments past the limit are left out: of 40 passed in, the first 32 are loaded.
    count = n < maxLanes ? n : maxLanes;
    rendered = false;
    for (int i = 0; i < count; ++i)
    {
        stk::Rhodey& r = *source[i];
        // The pointer is kept for store, so the instrument has to stay alive until then.
        instruments[i] = &r;
        modulator.load (i, r.operators_[1]);
        carrier.load (i, r.operators_[0]);
        carrierOffset[i] = r.operators_[0].phaseOffset_;
        wobbleLeft.load (i, r.vibrato_);
        wobbleRight.load (i, r.vibrato2_);
        carrierEnvelope.load (i, *r.carrierEnvelope_);
        modulatorEnvelope.load (i, *r.modulatorEnvelope_);
        modulatorGain[i] = r.gains_[1];
        control1[i] = r.control1_;
        carrierGain[i] = r.carrierGain_;
        lowpassGain[i] = r.lowpassGain_;
        lowpassCoefficient[i] = r.lowpassCoefficient_;
        lowpassState[i] = r.lowpassState_;
        levelScale[i] = r.levelScale_;
        currentSample[i] = r.currentSample_;
    }
}

void RhodeyLanes::store()
{
    for (int i = 0; i < count; ++i)
    {
        stk::Rhodey& r = *instruments[i];
        modulator.store (i, r.operators_[1]);
        carrier.store (i, r.operators_[0]);
        r.operators_[0].phaseOffset_ = carrierOffset[i];
        wobbleLeft.store (i, r.vibrato_);
        wobbleRight.store (i, r.vibrato2_);
        carrierEnvelope.store (i, *r.carrierEnvelope_);
        modulatorEnvelope.store (i, *r.modulatorEnvelope_);
        r.lowpassState_ = lowpassState[i];
        r.currentSample_ = currentSample[i];
        // Without a frame since the load, the remembered settings are stale or still their initial
        // zeros, and the instrument keeps its own.
        if (rendered)
        {
            // What applying the last frame's wobble settings left in the instrument.
            r.modulationDepth_ = lastDepth;
            r.vibrato_.rate_ = lastRate;
            r.vibrato2_.rate_ = lastRate;
            r.phaseOffset_ = lastPhaseOffset;
        }
    }
    // Empty lanes make a second store do nothing, so callers may store without checking first.
    count = 0;
    rendered = false;
}

void SilentRhodeyLanes::load (stk::Rhodey* const* source, int n)
{
    if (count > 0)
        store();
    count = n < maxLanes ? n : maxLanes;
    skipped = false;
    withinTwoTables = true;
    for (int i = 0; i < count; ++i)
    {
        instruments[i] = source[i];
        time[i] = source[i]->vibrato_.time_;
        // One position outside the range sends the whole set down the slower path in skipFrame.
        withinTwoTables = withinTwoTables && time[i] >= 0.0 && time[i] < 2.0 * tableLength;
    }
}

void SilentRhodeyLanes::store()
{
    for (int i = 0; i < count; ++i)
    {
        instruments[i]->vibrato_.time_ = time[i];
        if (skipped)
            instruments[i]->vibrato_.rate_ = lastRate;
    }
    count = 0;
    skipped = false;
}

void SilentRhodeyLanes::skipFrame (StkFloat rate)
{
    const int n = count;
    if (withinTwoTables && rate >= 0.0 && rate < tableLength)
    {
        // From [0, 2 x length) the oscillator's wrap is at most one subtraction, and
        // adding a rate below one length stays within [0, 2 x length).
        for (int i = 0; i < n; ++i)
        {
            // Wraps before stepping, so a stored position may lie at or past the table's end until
            // the next frame. With a length of 2048 and a rate of 0.25, 2050 becomes 2 and then
            // 2.25.
            const StkFloat t = time[i] >= tableLength ? time[i] - tableLength : time[i];
            time[i] = t + rate;
        }
    }
    else
    {
        // Checked afresh here, so that later frames can return to the short path once every
        // position is back in range.
        withinTwoTables = true;
        for (int i = 0; i < n; ++i)
        {
            time[i] = TableSineWave::wrapped (time[i]) + rate;
            withinTwoTables = withinTwoTables && time[i] >= 0.0 && time[i] < 2.0 * tableLength;
        }
    }
    lastRate = rate;
    skipped = true;
}

bool RhodeyLanes::renderFrame (StkFloat depth, StkFloat rate, StkFloat phaseOffset,
                               float* left, float* right, bool* finished)
{
    const int n = count;

    // The modulator: operator 1 under envelope 1 moves operator 0's phase.
    for (int i = 0; i < n; ++i)
    {
        const StkFloat o = TableSineWave::tickFields (modulator.time[i], modulator.rate[i], modulator.lastOutput[i]);
        // Keep the grouping of these factors as in Rhodey::stepModulator; another order can round
        // differently and make a lane drift from the single instrument.
        const StkFloat m = o * (modulatorEnvelope.tick (i) * modulatorGain[i]) * control1[i];
        // Moves the phase only by the change in modulation since the last frame. If the remembered
        // offset is 0.10 and m is 0.25, the carrier moves on by 0.15 of a table length. The
        // carrier loop below reads this phase in the same frame.
        carrier.time[i] += (m - carrierOffset[i]) * tableLength;
        carrierOffset[i] = m;
    }

    // The carrier, through the one-pole low-pass.
    for (int i = 0; i < n; ++i)
    {
        const StkFloat e = carrierEnvelope.tick (i);
        const StkFloat o = TableSineWave::tickFields (carrier.time[i], carrier.rate[i], carrier.lastOutput[i]);
        const float x = (float) (e * carrierGain[i] * o);
        lowpassState[i] = x * lowpassGain[i] + lowpassCoefficient[i] * lowpassState[i];
        // The cast to single precision turns a filter memory too small for it into an exact zero,
        // which the silence test counts on.
        currentSample[i] = levelScale[i] * (StkFloat) (float) lowpassState[i];
    }

    // The wobble: the right oscillator is placed from the left one after the left
    // one's step. (Its placement before that step is overwritten unread.)
    const StkFloat offset = phaseOffset * 2048.0;
    for (int i = 0; i < n; ++i)
    {
        // Uses the rate passed in, not the one loaded into the lane, so all lanes follow the
        // current setting.
        const StkFloat w = TableSineWave::tickFields (wobbleLeft.time[i], rate, wobbleLeft.lastOutput[i]);
        // With a depth of 0.11, a wobble peak of 1 gives a factor of 1.11 x 0.5 = 0.555.
        left[i] = (float) ((w * depth + 1.0) * currentSample[i] * 0.5);
        wobbleRight.time[i] = wobbleLeft.time[i] + offset;
        const StkFloat w2 = TableSineWave::tickFields (wobbleRight.time[i], rate, wobbleRight.lastOutput[i]);
        right[i] = (float) ((w2 * depth + 1.0) * currentSample[i] * 0.5);
    }

    lastDepth = depth;
    lastRate = rate;
    lastPhaseOffset = phaseOffset;
    rendered = true;

    bool changed = false;
    for (int i = 0; i < n; ++i)
    {
        // Tested after the envelopes have stepped, so a lane is reported in the very frame in
        // which its carrier comes to rest.
        finished[i] = carrierEnvelope.state[i] == stk::ADSR::IDLE;
        const bool silent = stk::Rhodey::isSilentWith (carrierEnvelope.state[i], carrierEnvelope.value[i],
                                                       modulatorEnvelope.state[i], modulatorEnvelope.value[i],
                                                       lowpassCoefficient[i], lowpassState[i]);
        // A held note whose envelopes have decayed to a sustain level of 0 can be silent without
        // being finished. The result covers both cases, while the finished array marks only the
        // lanes that ended.
        changed = changed || finished[i] || silent;
    }
    return changed;
}
