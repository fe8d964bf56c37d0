/*
 * Configures the electric-piano instrument and turns each note's frequency and amplitude into
 * filter, decay, gain and oscillator settings for the inline tick to read. That tick renders
 * operators 1 and 0 with envelopes 1 and 0. The carrier gain and level scale are cached products,
 * so code that changes gains_[0], amplitude_ or control2_ has to call updateCarrierGains
 * afterwards.
 */
#include "engine/Rhodey.h"

#include <cmath>
#include <iostream>

namespace stk
{
inline namespace vonta
{

Rhodey::Rhodey()
    : amplitude_ (0.0),
      gainIndices_ { 99, 90, 99, 37 },
      lowpassGain_ (1.0),
      lowpassCoefficient_ (0.0),
      lowpassState_ (0.0),
      currentSample_ (0.0),
      phaseOffset_ (0.0),
      sustainLength_ (6.0),
      carrierEnvelope_ (envelopes_[0]),
      modulatorEnvelope_ (envelopes_[1])
{
    setRatio (0, 1.0);
    setRatio (1, 1.0);
    setRatio (2, 1.0);
    setRatio (3, 4.0);

    // 0.3 Hz taken in single precision.
    const StkFloat wobbleRate = 614.4000244140625 / Stk::sampleRate();
    vibrato_.setRate (wobbleRate);
    vibrato2_.setRate (wobbleRate);

    modulationDepth_ = (StkFloat) 0.11f;

    // These gains hold until the first note-on, which computes all four again from the note.
    gains_[0] = gainTable_[99];
    gains_[1] = gainTable_[90];
    gains_[2] = gainTable_[99];
    gains_[3] = gainTable_[67];

    struct EnvelopeSetting { StkFloat attack, sustain, decay, release; };
    const EnvelopeSetting settings[4] = {
        { 0.0018, 0.0, 6.0, 0.04 },   // carrier
        { 0.0018, 0.0, 6.0, 0.04 },   // modulator
        { 0.0018, 0.0, 4.0, 0.04 },
        { 0.001, 0.1, 0.15, 0.04 },
    };
    for (unsigned int i = 0; i < 4; ++i)
    {
        envelopes_[i]->setAttackTime (settings[i].attack);
        envelopes_[i]->setSustainLevel (settings[i].sustain);
        envelopes_[i]->setDecayTime (settings[i].decay);
        envelopes_[i]->setReleaseTime (settings[i].release);
    }

    twoZero_.setGain (1.0);
    updateCarrierGains();
}

// Louder notes are scaled down by the square of their amplitude: 0.5 gives a level scale of 1 -
// 0.25 x 0.4 = 0.9, and 1.0 gives 0.6.
void Rhodey::updateCarrierGains()
{
    carrierGain_ = (1.0 - control2_ * 0.5) * gains_[0];
    levelScale_ = 1.0 - amplitude_ * amplitude_ * 0.4;
}

void Rhodey::controlChange (int number, StkFloat value)
{
    FM::controlChange (number, value);
    updateCarrierGains();
}

Rhodey::~Rhodey() = default;

// The index rises with amplitude and falls with the cube of the frequency. At amplitude 1, g is
// 36: 440 Hz gives 100 / 1.043, cut to 95, while 2000 Hz gives 100 / 5 = 20.
int Rhodey::modulatorGainIndex (StkFloat frequency, StkFloat amplitude)
{
    const int g = (int) (amplitude * (StkFloat) 0.36f * 100.0);
    const float e = (float) (frequency / 1000.0);
    const float e3 = e * e * e;
    const StkFloat index = (StkFloat) (g + 64) / ((StkFloat) e3 * 0.5 + 1.0);
    // Out-of-range notes or amplitudes must not read outside the table.
    if (! (index > 0.0))
        return 0;
    if (index >= (StkFloat) (gainTableSize - 1))
        return gainTableSize - 1;
    return (int) index;
}

void Rhodey::noteOn (StkFloat frequency, StkFloat amplitude)
{
    // One-pole low-pass with its corner at eight times the note frequency.
    const StkFloat p = std::exp (((frequency * 8.0) / Stk::sampleRate()) * -6.283185307179586);
    lowpassCoefficient_ = p;
    // The two coefficients sum to 1, so a steady input passes at its own level. At 440 Hz and a
    // 44100 Hz rate, p is about 0.61 and the gain 0.39.
    lowpassGain_ = 1.0 - p;

    amplitude_ = amplitude;

    const float e = (float) (frequency / 1000.0);
    const float k = e + 1.0f;

    // Higher notes decay sooner.
    const float decay = (float) (sustainLength_ / k);
    // With a sustain length of 6, a 1000 Hz note has k = 2 and a decay time of 3.
    envelopes_[0]->setDecayTime (decay);
    envelopes_[1]->setDecayTime (decay);

    const StkFloat s = amplitude / k;
    gains_[0] = s * gainTable_[99];
    gains_[1] = s * gainTable_[modulatorGainIndex (frequency, amplitude)];
    gains_[2] = s * gainTable_[99];
    gains_[3] = s * gainTable_[gainIndices_[3]];
    updateCarrierGains();

    // Operators restart at table position 0 at the note's frequency.
    setFrequency (frequency);

    for (auto* envelope : envelopes_)
        envelope->keyOn();
}

// Restarts the operators' phases as well as retuning them, so a call in mid-note breaks the
// waveform. The wobble oscillators are left running.
void Rhodey::setFrequency (StkFloat frequency)
{
    baseFrequency_ = frequency;
    for (unsigned int i = 0; i < operatorCount_; ++i)
    {
        operators_[i].reset();
        operators_[i].setRate (ratios_[i] * frequency * 2048.0 / Stk::sampleRate());
    }
}

void Rhodey::setRatio (unsigned int waveIndex, StkFloat ratio)
{
    if (waveIndex >= operatorCount_)
    {
        std::cerr << '\n' << "FM:setRatio: waveIndex parameter is greater than the number of operators!" << '\n' << std::endl;
        return;
    }
    ratios_[waveIndex] = ratio;
    // A positive ratio multiplies the base frequency, so 4 at 440 Hz gives 1760 Hz; zero or a
    // negative ratio is used here as the frequency itself.
    const StkFloat f = ratio > 0.0 ? ratio * baseFrequency_ : ratio;
    operators_[waveIndex].setRate (f * 2048.0 / Stk::sampleRate());
}

void Rhodey::setModulationSpeed (StkFloat mSpeed)
{
    const StkFloat rate = mSpeed * 2048.0 / Stk::sampleRate();
    vibrato_.setRate (rate);
    vibrato2_.setRate (rate);
}

// The channel chooses where the samples go, not which side is rendered: each one is the left
// output. In a stereo buffer, channel 1 fills samples 1, 3, 5 and so on, and channel 0 is left as
// it was.
StkFrames& Rhodey::tick (StkFrames& frames, unsigned int channel)
{
    StkFloat* samples = &frames[channel];
    const unsigned int hop = frames.channels();
    for (unsigned int i = 0; i < frames.frames(); ++i, samples += hop)
        *samples = tick (0u);
    return frames;
}

} // namespace vonta
} // namespace stk
