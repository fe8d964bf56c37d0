#pragma once

#include <stk/Generator.h>

#include <cstdint>

class RhodeyLanes;

namespace stk
{
// The engine's own envelope, FM instrument and electric piano share their names
// with classes inside libstk. The inline namespace gives them distinct symbols,
// so the library's instruments can never be bound to ours (or ours to theirs),
// while the source still says stk::ADSR.
inline namespace vonta
{

// Attack-decay-sustain-release envelope on straight lines. Both ticks return the
// square of the value, so operator levels follow a convex curve; the last frame
// keeps the plain value.
class ADSR : public Generator
{
public:
    enum
    {
        ATTACK = 0,
        DECAY = 1,
        SUSTAIN = 2,
        RELEASE = 3,
        IDLE = 4
    };

    ADSR();
    ~ADSR() override;

    void keyOn();
    void keyOff();

    void setAttackTime (StkFloat time);
    void setDecayTime (StkFloat time);
    void setSustainLevel (StkFloat level);
    void setReleaseTime (StkFloat time);
    void setTarget (StkFloat target);
    void setAllTimes (StkFloat attackTime, StkFloat decayTime, StkFloat sustainLevel, StkFloat releaseTime);

    int getState() const { return state_; }
    StkFloat getValue() const { return value_; }
    StkFloat getTarget() const { return target_; }
    StkFloat getAttackRate() const { return attackRate_; }
    StkFloat getDecayRate() const { return decayRate_; }
    StkFloat getReleaseRate() const { return releaseRate_; }
    StkFloat getReleaseTime() const { return releaseTime_; }
    StkFloat getSustainLevel() const { return sustainLevel_; }

    StkFloat tick();
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;

    // One step of an envelope whose fields are kept elsewhere (side by side with
    // other voices' envelopes), exactly as tick steps its own; tick returns the
    // square of value afterwards.
    static void stepFields (int32_t& state, StkFloat& value, StkFloat& target, const StkFloat& attackRate,
                            const StkFloat& decayRate, const StkFloat& releaseRate, const StkFloat& sustainLevel,
                            StkFloat& lastFrame);

    void sampleRateChanged (StkFloat newRate, StkFloat oldRate) override;

protected:
    friend class ::RhodeyLanes; // keeps the envelopes of many voices side by side

    int32_t state_;
    StkFloat value_;
    StkFloat target_;
    StkFloat attackRate_;
    StkFloat decayRate_;
    StkFloat releaseRate_;
    StkFloat releaseTime_;
    StkFloat sustainLevel_;

private:
    void step();
};

inline void ADSR::stepFields (int32_t& state, StkFloat& value, StkFloat& target, const StkFloat& attackRate,
                               const StkFloat& decayRate, const StkFloat& releaseRate, const StkFloat& sustainLevel,
                               StkFloat& lastFrame)
{
    switch (state)
    {
        case ATTACK:
        {
            StkFloat v = value + attackRate;
            if (v >= target)
            {
                v = target;
                target = sustainLevel;
                state = DECAY;
            }
            value = v;
            lastFrame = v;
            break;
        }

        case DECAY:
        {
            StkFloat v = value;
            const StkFloat sustain = sustainLevel;
            if (v > sustain)
            {
                v -= decayRate;
                if (v <= sustain)
                {
                    v = sustain;
                    state = SUSTAIN;
                }
            }
            else
            {
                // An attack target at or below the sustain level climbs to it.
                v += decayRate;
                if (v >= sustain)
                {
                    v = sustain;
                    state = SUSTAIN;
                }
            }
            value = v;
            lastFrame = v;
            break;
        }

        case RELEASE:
        {
            StkFloat v = value - releaseRate;
            if (v <= 0.0)
            {
                v = 0.0;
                state = IDLE;
            }
            value = v;
            lastFrame = v;
            break;
        }

        default:
            break;
    }
}

inline void ADSR::step()
{
    stepFields (state_, value_, target_, attackRate_, decayRate_, releaseRate_, sustainLevel_, lastFrame_[0]);
}

inline StkFloat ADSR::tick()
{
    step();
    return value_ * value_;
}

} // namespace vonta
} // namespace stk
