/*
 * Keeps the state shared by four-operator instruments: envelopes, ratios, gains, wobble and
 * controls. Key events are passed to all the envelopes alike, and controlChange maps controller
 * numbers to settings; making the sound is left to derived classes.
 */
#include "engine/FM.h"

namespace stk
{
inline namespace vonta
{

FM::FM()
    : operatorCount_ (4)
{
    twoZero_.setB2 (-1.0);
    twoZero_.setGain (0.0);
    // The filter is never run; its rate-change notice would only print a warning.
    twoZero_.ignoreSampleRateChange (true);

    vibrato_.setFrequency (6.0);

    for (unsigned int i = 0; i < operatorCount_; ++i)
    {
        ratios_.push_back (1.0);
        gains_.push_back (1.0);
        envelopes_.push_back (new ADSR());
    }

    modulationDepth_ = 0.0;
    control1_ = 1.0;
    control2_ = 1.0;
    baseFrequency_ = 440.0;

    // About -0.6 dB per step, computed downwards by repeated multiplication.
    gainTable_[gainTableSize - 1] = 1.0;
    // Ten steps halve the level: entry 99 is 1, entry 89 about 0.5, entry 79 about 0.25.
    for (int i = gainTableSize - 2; i >= 0; --i)
        gainTable_[i] = gainTable_[i + 1] * 0.933033;
}

FM::~FM()
{
    for (auto* envelope : envelopes_)
        delete envelope;
}

void FM::keyOn()
{
    for (auto* envelope : envelopes_)
        envelope->keyOn();
}

void FM::keyOff()
{
    for (auto* envelope : envelopes_)
        envelope->keyOff();
}

void FM::noteOff (StkFloat)
{
    keyOff();
}

void FM::setFrequency (StkFloat frequency)
{
    baseFrequency_ = frequency;
}

void FM::setModulationSpeed (StkFloat mSpeed)
{
    vibrato_.setRate (mSpeed * 2048.0 / Stk::sampleRate());
}

void FM::setModulationDepth (StkFloat mDepth)
{
    modulationDepth_ = mDepth;
}

void FM::controlChange (int number, StkFloat value)
{
    // Divides by 128, so a value of 64 gives 0.5 and sets control1_ or control2_ to 1.0, their
    // starting value. Numbers not listed here are ignored.
    const StkFloat v = value * 0.0078125;
    if (number == 2)
        control1_ = 2.0 * v;
    else if (number == 4)
        control2_ = 2.0 * v;
    else if (number == 11)
        setModulationSpeed (v * 12.0);
    else if (number == 1)
        modulationDepth_ = v;
    else if (number == 128)
    {
        // setTarget moves the sustain level as well, so these two envelopes hold the new level.
        envelopes_[1]->setTarget (v);
        envelopes_[3]->setTarget (v);
    }
}

} // namespace vonta
} // namespace stk
