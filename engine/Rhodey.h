#pragma once

#include "engine/FM.h"

class RhodeyLanes;
class SilentRhodeyLanes;

namespace stk
{
inline namespace vonta
{

// The electric-piano tone: operator 1 modulates the carrier, operator 0. Decay,
// modulation index and level follow the note's amplitude and frequency; the
// carrier is low-passed at eight times the note frequency and delivered as a
// stereo pair whose left and right wobble differ by an adjustable phase.
class Rhodey final : public FM
{
public:
    Rhodey();
    ~Rhodey() override;

    void noteOn (StkFloat frequency, StkFloat amplitude) override;
    void setFrequency (StkFloat frequency) override;
    void setRatio (unsigned int waveIndex, StkFloat ratio);
    void setModulationSpeed (StkFloat mSpeed) override;
    void controlChange (int number, StkFloat value) override;

    StkFloat tick (unsigned int channel = 0) override;
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;

    // Read access for inspection.
    const TableSineWave& getOperator (unsigned int i) const { return operators_[i]; }
    const TableSineWave& getVibrato2() const { return vibrato2_; }
    StkFloat getLowpassCoefficient() const { return lowpassCoefficient_; }
    StkFloat getLowpassGain() const { return lowpassGain_; }
    StkFloat getLowpassState() const { return lowpassState_; }
    StkFloat getAmplitude() const { return amplitude_; }
    StkFloat getSustainLength() const { return sustainLength_; }
    StkFloat getPhaseOffset() const { return phaseOffset_; }
    int getGainIndex (unsigned int i) const { return gainIndices_[i]; }
    bool isIdle() const { return carrierEnvelope_->getState() == ADSR::IDLE; }

    // True when every sample this instrument gives is exactly zero (of either sign)
    // and stays so until its next note-on or key-off: both rendered envelopes rest in
    // SUSTAIN at 0, which only a note-on, a key-off or a control moves them from, so
    // the modulator's output m and the carrier's x are zero at every frame; and the
    // low-pass memory s is at rest, coefficient x s == s (so x x gain + coefficient
    // x s stays s), and s is below what single precision holds, so the current
    // sample is zero. With flush-to-zero s rests at 0; without it, it can also rest
    // at the smallest denormal.
    bool isSilentUntilNextEvent() const
    {
        return isSilentWith (carrierEnvelope_->getState(), carrierEnvelope_->getValue(), modulatorEnvelope_->getState(),
                             modulatorEnvelope_->getValue(), lowpassCoefficient_, lowpassState_);
    }

    // The same condition on those fields kept elsewhere.
    // (References, so that in the lanes a field is read only when the test before
    // it passed.)
    static bool isSilentWith (const int32_t& carrierState, const StkFloat& carrierValue, const int32_t& modulatorState,
                              const StkFloat& modulatorValue, const StkFloat& lowpassCoefficient,
                              const StkFloat& lowpassState)
    {
        return carrierState == ADSR::SUSTAIN && carrierValue == 0.0 && modulatorState == ADSR::SUSTAIN
               && modulatorValue == 0.0 && (float) lowpassState == 0.0f
               && lowpassCoefficient * lowpassState == lowpassState;
    }

    // The modulator's gain-table index for a note, kept within the table.
    static int modulatorGainIndex (StkFloat frequency, StkFloat amplitude);

protected:
    friend class ::RhodesVoice;
    friend class ::RhodeyLanes;
    friend class ::SilentRhodeyLanes;

    TableSineWave operators_[4];
    StkFloat amplitude_;
    int32_t gainIndices_[4];
    StkFloat lowpassGain_;
    StkFloat lowpassCoefficient_;
    StkFloat lowpassState_;
    TableSineWave vibrato2_;
    StkFloat currentSample_;
    StkFloat phaseOffset_;
    StkFloat sustainLength_;

    // Per frame these are read for every sounding voice; they change only with a
    // note or a control, and are recomputed then with the same arithmetic.
    ADSR* carrierEnvelope_;       // envelope 0
    ADSR* modulatorEnvelope_;     // envelope 1
    StkFloat carrierGain_ = 0.0;  // (1 - control2_ * 0.5) * gains_[0]
    StkFloat levelScale_ = 1.0;   // 1 - amplitude_^2 * 0.4
    void updateCarrierGains();

private:
    // tick (0) is stepModulator, stepCarrier and leftOutput in that order;
    // tick (1) is rightOutput.
    void stepModulator();
    void stepCarrier();
    StkFloat leftOutput();
    StkFloat rightOutput();
};

// One frame in four steps.
inline void Rhodey::stepModulator()
{
    const StkFloat m = operators_[1].tick() * (modulatorEnvelope_->tick() * gains_[1]) * control1_;
    operators_[0].addPhaseOffset (m);
}

inline void Rhodey::stepCarrier()
{
    const float x = (float) (carrierEnvelope_->tick() * carrierGain_ * operators_[0].tick());
    lowpassState_ = x * lowpassGain_ + lowpassCoefficient_ * lowpassState_;
    currentSample_ = levelScale_ * (StkFloat) (float) lowpassState_;
}

inline StkFloat Rhodey::leftOutput()
{
    vibrato2_.setPosition (vibrato_.getPosition() + phaseOffset_ * 2048.0);
    const StkFloat w = vibrato_.tick();
    return (w * modulationDepth_ + 1.0) * currentSample_ * 0.5;
}

inline StkFloat Rhodey::rightOutput()
{
    // The right channel reads the left oscillator after this frame's step.
    vibrato2_.setPosition (vibrato_.getPosition() + phaseOffset_ * 2048.0);
    const StkFloat w = vibrato2_.tick();
    return (w * modulationDepth_ + 1.0) * currentSample_ * 0.5;
}

inline StkFloat Rhodey::tick (unsigned int channel)
{
    if (channel == 0)
    {
        stepModulator();
        stepCarrier();
        return leftOutput();
    }
    return rightOutput();
}

} // namespace vonta
} // namespace stk
