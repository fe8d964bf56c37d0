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

RhodesVoice::Wobble RhodesVoice::wobbleFor (const SynthBase::Channel& channel)
{
    Wobble w;
    w.depth = channel.currentPlain (ParameterTable::wobbleAmplitude).f;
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
    for (int i = 0; i < numChannels; ++i)
        output[i] = (float) instrument->tick ((unsigned int) i);
    return instrument->isIdle();
}

void RhodesVoice::renderFrames (RhodesVoice* const* voices, int count, const Wobble& wobble,
                                float* left, float* right, bool* finished)
{
    constexpr int maxBatch = 64;
    stk::Rhodey* instruments[maxBatch];
    int slots[maxBatch];

    for (int start = 0; start < count; start += maxBatch)
    {
        const int n = count - start < maxBatch ? count - start : maxBatch;

        // A held note that has died away adds exactly zero: it is not computed, only
        // moved on (see Rhodey::isSilentUntilNextEvent), and it cannot finish.
        int live = 0;
        for (int k = 0; k < n; ++k)
        {
            RhodesVoice* v = voices[start + k];
            if (v->instrument->isSilentUntilNextEvent())
            {
                v->instrument->skipSilentFrame (wobble.rate);
                left[start + k] = 0.0f;
                right[start + k] = 0.0f;
                finished[start + k] = false;
                continue;
            }
            v->applyWobble (wobble);
            instruments[live] = v->instrument;
            slots[live++] = start + k;
        }

        for (int k = 0; k < live; ++k)
            instruments[k]->stepModulator();
        for (int k = 0; k < live; ++k)
            instruments[k]->stepCarrier();
        for (int k = 0; k < live; ++k)
            left[slots[k]] = (float) instruments[k]->leftOutput();
        for (int k = 0; k < live; ++k)
        {
            right[slots[k]] = (float) instruments[k]->rightOutput();
            finished[slots[k]] = instruments[k]->isIdle();
        }
    }
}
