/*
 * Maps normalised parameter values onto plain ranges and glides them from frame to frame. Setting
 * a value stores a target and then either jumps or works out a step per frame, which advanceRamps
 * adds to the current value until the target is reached. The plain target is recomputed at once,
 * while the plain current value follows the glide. Flags in the entries keep an index from
 * entering the changed or ramp list twice, so both lists fit in arrays of count elements.
 */
#include "engine/ParameterSet.h"

#include <cmath>
#include <cstdlib>

namespace
{
    // Single precision throughout, in the order: difference, product, sum.
    ParameterValue plainOf (const ParameterSet::Entry& e, float normalised, ParameterValue unchanged)
    {
        switch (e.curveKind)
        {
            case ParameterSet::linear:
                return ParameterValue::fromFloat (e.minimum.f + (e.maximum.f - e.minimum.f) * normalised);
            case ParameterSet::integer:
            {
                const float range = (float) (e.maximum.i - e.minimum.i);
                // The cast drops the fraction, so the maximum is reached only at 1: with a range
                // of 0 to 4, 0.9 gives 3.6 and so 3.
                return ParameterValue::fromInt ((int32_t) ((float) e.minimum.i + range * normalised));
            }
            case ParameterSet::squared:
                return ParameterValue::fromFloat (e.minimum.f + (e.maximum.f - e.minimum.f) * normalised * normalised);
            default:
                return unchanged;
        }
    }
}

void ParameterSet::Entry::updatePlainTarget()
{
    targetPlain = plainOf (*this, target, targetPlain);
    if (curveKind == integer)
        currentPlain = targetPlain; // integer parameters never glide
}

// Inverts the curve, so maximum must differ from minimum. Squared example: plain 1 in 0 to 4 gives
// the root of 0.25, which is 0.5.
float ParameterSet::Entry::normalisedFromPlain (ParameterValue plain) const
{
    switch (curveKind)
    {
        case linear:
            return (plain.f - minimum.f) / (maximum.f - minimum.f);
        case integer:
            return ((float) plain.i - (float) minimum.i) / (float) (maximum.i - minimum.i);
        case squared:
            return std::sqrt ((plain.f - minimum.f) / (maximum.f - minimum.f));
        default:
            return 0.0f;
    }
}

ParameterSet* ParameterSet::create (int count, float sampleRate)
{
    auto* set = static_cast<ParameterSet*> (std::calloc (1, sizeof (ParameterSet)));
    set->entries = static_cast<Entry*> (std::calloc ((size_t) count, sizeof (Entry)));
    set->changedList = static_cast<int*> (std::calloc ((size_t) count, sizeof (int)));
    set->rampList = static_cast<int*> (std::calloc ((size_t) count, sizeof (int)));
    set->scratch = static_cast<ParameterValue*> (std::calloc ((size_t) count, sizeof (ParameterValue)));
    set->changedCount = 0;
    set->rampCount = 0;
    set->gliding = 0;
    set->sampleRate = sampleRate;
    set->count = count;
    return set;
}

void ParameterSet::destroy (ParameterSet* set)
{
    if (set == nullptr)
        return;
    std::free (set->entries);
    std::free (set->changedList);
    std::free (set->rampList);
    std::free (set->scratch);
    std::free (set);
}

// Clears the list flags without removing the index from the lists, so it belongs before enableRamp
// and markChanged for that entry. The name is kept as a pointer and must outlive the set.
void ParameterSet::initEntry (int index, const char* entryName, int kind, float normalisedValue,
                              ParameterValue minimumValue, ParameterValue maximumValue)
{
    Entry& e = entries[index];
    e.name = entryName;
    e.curveKind = kind;
    e.inChangedList = 0;
    e.inRampList = 0;
    e.target = normalisedValue;
    e.current = normalisedValue;
    e.step = 0.0f;
    e.rampSeconds = 0.0f;
    e.ramping = 0;
    e.minimum = minimumValue;
    e.maximum = maximumValue;
    e.updatePlainTarget();
    e.currentPlain = e.targetPlain;
}

void ParameterSet::enableRamp (int index, float seconds)
{
    Entry& e = entries[index];
    if (e.inRampList == 0)
    {
        e.inRampList = 1;
        rampList[rampCount++] = index;
    }
    e.rampSeconds = seconds;
}

void ParameterSet::setNormalised (int index, float value, bool ramped)
{
    Entry& e = entries[index];
    e.target = value;
    // A ramp of no length (a block of 0 frames) is a jump: its step would be
    // infinite or 0/0, and a step that is not a number never ends. So is one of
    // endless length, whose step of 0 would never reach the value.
    const float frames = e.rampSeconds * sampleRate;
    if (ramped && e.inRampList != 0 && frames > 0.0f && std::isfinite (frames))
    {
        // The step starts from the current value, not the old target, so a new target in mid-glide
        // causes no jump. With 0.01 s at 44100 Hz, a move from 0 to 1 takes steps of 1/441.
        e.step = (value - e.current) / frames;
        e.ramping = 1;
        if (! (e.step == 0.0f))
            gliding = 1;
        e.updatePlainTarget();
    }
    else
    {
        e.current = value;
        e.step = 0.0f;
        e.ramping = 0;
        e.updatePlainTarget();
        e.currentPlain = e.targetPlain;
    }
}

void ParameterSet::markChanged (int index)
{
    Entry& e = entries[index];
    if (e.inChangedList == 0)
    {
        e.inChangedList = 1;
        changedList[changedCount++] = index;
    }
}

// Hands out the internal array, not a copy. Only the count is reset, so the indices stay readable
// until markChanged writes over them.
int* ParameterSet::takeChangedList (int& countOut)
{
    countOut = changedCount;
    for (int i = 0; i < changedCount; ++i)
        entries[changedList[i]].inChangedList = 0;
    changedCount = 0;
    return changedList;
}

void ParameterSet::clearChangedList()
{
    for (int i = 0; i < changedCount; ++i)
        entries[changedList[i]].inChangedList = 0;
    changedCount = 0;
}

void ParameterSet::advanceRamps()
{
    // Most frames nothing glides: the host hands over the values the entries hold.
    if (gliding == 0)
        return;

    int stillGliding = 0;
    for (int n = 0; n < rampCount; ++n)
    {
        Entry& e = entries[rampList[n]];
        if (e.ramping == 0)
            continue;

        // A step of 0 (the host sending the value the entry holds, at every block)
        // leaves the value, and so its plain value, as they are.
        if (e.step == 0.0f)
            continue;

        e.current = e.current + e.step;
        // Landing exactly on the target does not end the ramp; the following step passes it and is
        // pulled back. From 0 to 1 in steps of 0.25, the fifth step gives 1.25, which becomes 1.
        if ((e.step > 0.0f && e.current > e.target) || (e.step < 0.0f && e.current < e.target))
        {
            e.current = e.target;
            e.ramping = 0;
            e.step = 0.0f;
        }
        else
        {
            stillGliding = 1;
        }
        // Runs after the clamp, so the last frame of a glide yields the plain value of the target
        // itself.
        e.followCurrent();
    }
    gliding = stillGliding;
}

// Uses the same arithmetic as plainOf, so a finished glide matches targetPlain exactly. Integer
// entries are left out because updatePlainTarget already set them.
void ParameterSet::Entry::followCurrent()
{
    if (curveKind == linear)
        currentPlain.f = minimum.f + (maximum.f - minimum.f) * current;
    else if (curveKind == squared)
        currentPlain.f = minimum.f + (maximum.f - minimum.f) * current * current;
}

void ParameterSet::setNormalisedValues (const ParameterValue* values)
{
    for (int i = 0; i < count; ++i)
        setNormalised (i, values[i].f, false);
}

// Steps are counted in frames of the old rate, so running glides are ended by jumping to their
// targets.
void ParameterSet::setSampleRate (float rate)
{
    sampleRate = rate;
    for (int i = 0; i < count; ++i)
        scratch[i].f = entries[i].target;
    setNormalisedValues (scratch);
}

// Reports targets, not gliding values. The returned buffer is shared with setSampleRate and is
// overwritten by the next call to either.
const ParameterValue* ParameterSet::getNormalisedValues()
{
    for (int i = 0; i < count; ++i)
        scratch[i].f = entries[i].target;
    return scratch;
}

void ParameterSet::setRange (int index, ParameterValue minimumValue, ParameterValue maximumValue)
{
    Entry& e = entries[index];
    e.minimum = minimumValue;
    e.maximum = maximumValue;
    e.updatePlainTarget();
    // A ramp standing still is not advanced, so it takes the new range here.
    if (e.ramping != 0 && e.step == 0.0f)
        e.followCurrent();
}

// A glide already under way keeps its step; the new time counts from the next setNormalised.
void ParameterSet::setRampTime (int index, float seconds)
{
    entries[index].rampSeconds = seconds;
}
