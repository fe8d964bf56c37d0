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

inline void ADSR::step()
{
    switch (state_)
    {
        case ATTACK:
            value_ += attackRate_;
            if (value_ >= target_)
            {
                value_ = target_;
                target_ = sustainLevel_;
                state_ = DECAY;
            }
            lastFrame_[0] = value_;
            break;

        case DECAY:
            if (value_ > sustainLevel_)
            {
                value_ -= decayRate_;
                if (value_ <= sustainLevel_)
                {
                    value_ = sustainLevel_;
                    state_ = SUSTAIN;
                }
            }
            else
            {
                // An attack target at or below the sustain level climbs to it.
                value_ += decayRate_;
                if (value_ >= sustainLevel_)
                {
                    value_ = sustainLevel_;
                    state_ = SUSTAIN;
                }
            }
            lastFrame_[0] = value_;
            break;

        case RELEASE:
            value_ -= releaseRate_;
            if (value_ <= 0.0)
            {
                value_ = 0.0;
                state_ = IDLE;
            }
            lastFrame_[0] = value_;
            break;

        default:
            break;
    }
}

inline StkFloat ADSR::tick()
{
    step();
    return value_ * value_;
}

} // namespace vonta
} // namespace stk
