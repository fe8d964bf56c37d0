/*
 * Plays one note on an FM instrument that the voice creates and deletes. Frequency and velocity
 * arrive through setValue and reach the instrument only in start, so they must be set before it.
 * While a channel holds the instrument's state in lanes, the instrument's own fields are out of
 * date, so start, stop and getInstrument have that state written back first.
 */
#include "engine/RhodesVoice.h"

#include "engine/RhodesChannel.h"
#include "processor/ParameterTable.h"


RhodesVoice::RhodesVoice (SynthBase::Channel* ownerChannel, RhodesChannel* lanesOwner)
    : instrument (new stk::Rhodey()), lanes (lanesOwner)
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

const stk::Rhodey& RhodesVoice::getInstrument() const
{
    if (lanes != nullptr)
        lanes->storeLanes();
    return *instrument;
}

bool RhodesVoice::isSustained()
{
    return owner->getSustain() >= 0.5f;
}

void RhodesVoice::start()
{
    active = true;
    // Must come before the note-on: a later store would overwrite the fresh envelope states and
    // operator phases with the lanes' old ones.
    if (lanes != nullptr)
        lanes->storeLanes();
    // Taken at key down: a later change does not alter a sounding note.
    instrument->sustainLength_ = owner->currentPlain (ParameterTable::sustainLength).f;
    instrument->noteOn (frequency, velocity);
}

void RhodesVoice::stop()
{
    // Tells only that the key is up; the release goes on sounding until render returns true.
    active = false;
    if (lanes != nullptr)
        lanes->storeLanes();
    instrument->keyOff();
}

RhodesVoice::Wobble RhodesVoice::wobbleFor (const SynthBase::Channel& channel)
{
    Wobble w;
    w.depth = channel.currentPlain (ParameterTable::wobbleAmplitude).f;
    // Table entries per sample: a speed of 5 at 44100 Hz gives about 0.23.
    w.rate = channel.currentPlain (ParameterTable::wobbleSpeed).f * 2048.0 / stk::Stk::sampleRate();
    w.phaseOffset = channel.currentPlain (ParameterTable::wobblePhaseOffset).f;
    return w;
}

void RhodesVoice::applyWobble (const Wobble& wobble)
{
    // The wobble settings follow their ramps on every sounding voice, frame by frame.
    instrument->modulationDepth_ = wobble.depth;
    instrument->vibrato_.setRate (wobble.rate);
    instrument->vibrato2_.setRate (wobble.rate);
    instrument->phaseOffset_ = wobble.phaseOffset;
}

bool RhodesVoice::render (int numChannels, float* output)
{
    applyWobble (wobbleFor (*owner));
    // Channel 0 has to come first, since its tick advances the operators and envelopes; higher
    // channels reuse that frame's sample.
    for (int i = 0; i < numChannels; ++i)
        output[i] = (float) instrument->tick ((unsigned int) i);
    return instrument->isIdle();
}
