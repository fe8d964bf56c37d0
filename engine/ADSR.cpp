/*
 * Moves a value along straight lines, a fixed amount per sample, and writes its square as the
 * output. The time setters turn seconds into per-sample steps at the global sample rate; keyOn,
 * keyOff and setTarget pick the state, and tick applies that state's step. The decay and release
 * steps are worked out from the sustain level, so setAllTimes sets that level before them.
 */
#include "engine/ADSR.h"

#include <iostream>

namespace stk
{
inline namespace vonta
{

namespace
{
    // A bad setting keeps its previous value and says so, as the library's warnings do.
    void warn (const char* message)
    {
        std::cerr << '\n' << message << '\n' << std::endl;
    }
}

ADSR::ADSR()
    : state_ (IDLE),
      value_ (0.0),
      target_ (0.0),
      attackRate_ (0.001),
      decayRate_ (0.001),
      releaseRate_ (0.005),
      releaseTime_ (-1.0),
      sustainLevel_ (0.5)
{
    addSampleRateAlert (this);
}

ADSR::~ADSR()
{
    removeSampleRateAlert (this);
}

void ADSR::sampleRateChanged (StkFloat newRate, StkFloat oldRate)
{
    if (! ignoreSampleRateChange_)
    {
        // The rates are steps per sample, so scaling by old over new keeps the times in seconds:
        // 0.001 at 44100 Hz becomes 0.0005 at 88200 Hz.
        attackRate_ = attackRate_ * oldRate / newRate;
        decayRate_ = decayRate_ * oldRate / newRate;
        releaseRate_ = oldRate * releaseRate_ / newRate;
    }
}

void ADSR::keyOn()
{
    // keyOff leaves the target at 0, so the next attack aims at 1; a target above 0 is kept. The
    // value is not reset, so a retrigger climbs from where it stands.
    if (target_ <= 0.0)
        target_ = 1.0;
    state_ = ATTACK;
}

void ADSR::keyOff()
{
    target_ = 0.0;
    state_ = RELEASE;
    // Release from wherever the value is, so it reaches 0 in the release time.
    if (releaseTime_ > 0.0)
        releaseRate_ = value_ / (releaseTime_ * Stk::sampleRate());
}

void ADSR::setAttackTime (StkFloat time)
{
    if (time <= 0.0)
    {
        warn ("ADSR::setAttackTime: negative or zero times not allowed!");
        return;
    }
    attackRate_ = 1.0 / (time * Stk::sampleRate());
}

void ADSR::setDecayTime (StkFloat time)
{
    if (time <= 0.0)
    {
        warn ("ADSR::setDecayTime: negative or zero times not allowed!");
        return;
    }
    // Covers the fall from 1 to the sustain level: level 0.5 in 0.1 s at 44100 Hz gives 0.5 /
    // 4410, about 0.000113 per sample.
    decayRate_ = (1.0 - sustainLevel_) / (time * Stk::sampleRate());
}

void ADSR::setSustainLevel (StkFloat level)
{
    if (level < 0.0)
    {
        warn ("ADSR::setSustainLevel: negative level not allowed!");
        return;
    }
    sustainLevel_ = level;
}

void ADSR::setReleaseTime (StkFloat time)
{
    if (time <= 0.0)
    {
        warn ("ADSR::setReleaseTime: negative or zero times not allowed!");
        return;
    }
    releaseRate_ = sustainLevel_ / (time * Stk::sampleRate());
    releaseTime_ = time;
}

void ADSR::setTarget (StkFloat target)
{
    if (target < 0.0)
    {
        warn ("ADSR::setTarget: negative target not allowed!");
        return;
    }
    target_ = target;
    // With the sustain level equal to the target, the value stays there once it arrives.
    setSustainLevel (target);
    if (value_ < target_)
        state_ = ATTACK;
    else if (value_ > target_)
        state_ = DECAY;
}

void ADSR::setAllTimes (StkFloat attackTime, StkFloat decayTime, StkFloat sustainLevel, StkFloat releaseTime)
{
    setAttackTime (attackTime);
    setSustainLevel (sustainLevel);
    setDecayTime (decayTime);
    setReleaseTime (releaseTime);
}

StkFrames& ADSR::tick (StkFrames& frames, unsigned int channel)
{
    StkFloat* samples = &frames[channel];
    const unsigned int hop = frames.channels();
    for (unsigned int i = 0; i < frames.frames(); ++i, samples += hop)
    {
        step();
        *samples = value_ * value_;
    }
    return frames;
}

} // namespace vonta
} // namespace stk
