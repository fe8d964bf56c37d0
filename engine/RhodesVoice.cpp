#include "engine/RhodesVoice.h"

#include "processor/ParameterTable.h"

RhodesVoice::RhodesVoice (SynthBase::Channel* ownerChannel)
    : instrument (new stk::Rhodey())
{
    owner = ownerChannel;
}

RhodesVoice::~RhodesVoice()
{
    delete instrument;
}

void RhodesVoice::storeValue (int which, float value)
{
    setValue (which, value);
}

void RhodesVoice::setValue (int which, float value)
{
    if (which == 0)
        frequency = value;
    else if (which == 1)
        velocity = value;
}

float RhodesVoice::getValue (int which)
{
    if (which == 0)
        return frequency;
    if (which == 1)
        return velocity;
    return 0.0f;
}

bool RhodesVoice::isSustained()
{
    return owner->getSustain() >= 0.5f;
}

void RhodesVoice::start()
{
    active = true;
    // Taken at key down: a later change does not alter a sounding note.
    instrument->sustainLength_ = owner->currentPlain (ParameterTable::sustainLength).f;
    instrument->noteOn (frequency, velocity);
}

void RhodesVoice::stop()
{
    active = false;
    instrument->keyOff();
}

bool RhodesVoice::render (int numChannels, float* output)
{
    stk::Rhodey& r = *instrument;

    // The wobble settings follow their ramps on every sounding voice, frame by frame.
    r.modulationDepth_ = owner->currentPlain (ParameterTable::wobbleAmplitude).f;
    const stk::StkFloat wobbleRate = owner->currentPlain (ParameterTable::wobbleSpeed).f * 2048.0 / stk::Stk::sampleRate();
    r.vibrato_.setRate (wobbleRate);
    r.vibrato2_.setRate (wobbleRate);
    r.phaseOffset_ = owner->currentPlain (ParameterTable::wobblePhaseOffset).f;

    for (int i = 0; i < numChannels; ++i)
        output[i] = (float) r.tick ((unsigned int) i);

    return r.isIdle();
}
