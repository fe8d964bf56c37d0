/*
 * Keeps voices, timed events and parameter changes in step for derived synth channels. Events
 * gather in eventQueue under the lock; beginBlock sorts them into dispatchBuffer, and renderFrame
 * passes each to handleEvent at its frame before mixing the voices. The noteVoices table links
 * keys to voices, while the pool's two lists record which voices are free or in use. initialise
 * must come first, since it creates the parameter bank, and beginBlock must precede its block's
 * frames.
 */
#include "engine/SynthBase.h"

#include <cmath>

namespace SynthBase
{

//==============================================================================
void VoicePool::unlink (Voice*& head, Voice* voice)
{
    // A voice without a predecessor is taken for the head, so the caller must pass the list that
    // really holds it; otherwise the other list's head is overwritten.
    if (voice->previous != nullptr)
        voice->previous->next = voice->next;
    else
        head = voice->next;
    if (voice->next != nullptr)
        voice->next->previous = voice->previous;
    voice->next = nullptr;
    voice->previous = nullptr;
}

void VoicePool::pushFront (Voice*& head, Voice* voice)
{
    voice->previous = nullptr;
    voice->next = head;
    if (head != nullptr)
        head->previous = voice;
    head = voice;
}

void VoicePool::addVoice (Voice* voice)
{
    voices.push_back (voice);
    pushFront (freeHead, voice);
}

Voice* VoicePool::allocateVoice()
{
    if (freeHead == nullptr)
    {
        if (usedHead == nullptr)
            return nullptr;

        // Steal the least recently allocated released voice, else the least
        // recently allocated voice of all (the used list's tail).
        Voice* lastReleased = nullptr;
        Voice* tail = usedHead;
        for (Voice* v = usedHead; v != nullptr; v = v->next)
        {
            // Later matches replace earlier ones: with voices A, B, C from newest to oldest and A
            // and B inactive, B is chosen.
            if (! v->isActive())
                lastReleased = v;
            tail = v;
        }
        Voice* chosen = lastReleased != nullptr ? lastReleased : tail;
        unlink (usedHead, chosen);
        pushFront (freeHead, chosen);
    }

    Voice* v = freeHead;
    unlink (freeHead, v);
    pushFront (usedHead, v);
    return v;
}

void VoicePool::releaseVoice (Voice* voice)
{
    unlink (usedHead, voice);
    pushFront (freeHead, voice);
}

void VoicePool::deleteAllVoices()
{
    // The vector holds the voices of both lists, so none is missed here.
    for (auto* v : voices)
        delete v;
    voices.clear();
    freeHead = nullptr;
    usedHead = nullptr;
}

//==============================================================================
Channel::~Channel()
{
    ParameterSet::destroy (parameters);
    parameters = nullptr;
    voicePool.deleteAllVoices();
}

// Calls virtual functions of the derived class, so it has to run after construction. The pool
// deletes the given voices later.
void Channel::initialise (std::vector<Voice*> voices)
{
    sustain = 0.0f;
    parameters = nullptr;
    for (auto& v : noteVoices)
        v = nullptr;
    queueCount = 0;
    dispatchCount = 0;
    dispatchIndex = 0;
    blockStartFrame = 0;

    // The base finds the rate unchanged; an override sets up what depends on it.
    setSampleRate (sampleRate);

    numOutputChannels = 2;

    for (auto* v : voices)
        voicePool.addVoice (v);

    parameters = ParameterSet::create (getNumParameters(), (float) sampleRate);
    for (int i = 0; i < getNumParameters(); ++i)
    {
        const ParameterInfo info = getParameterInfo (i);
        parameters->initEntry (i, info.name, info.curveKind, info.normalisedDefault, info.minimum, info.maximum);
        parameterChanged (i, parameters->entries[i].currentPlain);
    }
}

// Picks the voice for a note without starting it. A monophonic channel reuses its newest voice
// while that is active; otherwise a key keeps the voice it has, and only then is the pool asked.
// Null means a note outside 0 to 127 or an empty pool.
Voice* Channel::voiceForNote (int note)
{
    if (note < 0 || note > 127)
        return nullptr;

    if (isMonophonic() && voicePool.usedHead != nullptr && voicePool.usedHead->isActive())
    {
        Voice* v = voicePool.usedHead;
        // Without this, releasing the old key would return the voice that now plays the new note.
        if (v->note >= 0 && v->note < 128)
            noteVoices[v->note] = nullptr;
        v->note = note;
        noteVoices[note] = v;
        return v;
    }

    if (noteVoices[note] != nullptr)
        return noteVoices[note];

    // Read before allocating: afterwards the free list is empty both after a steal and after
    // handing out the last free voice.
    const bool stolen = voicePool.freeHead == nullptr;
    Voice* v = voicePool.allocateVoice();
    if (v == nullptr)
        return nullptr;
    noteVoices[note] = v;

    // A stolen voice hands its old note over: the key's voice and a voice the
    // pedal was holding both stop, and the old note forgets its voice.
    if (stolen && v->note != note && v->isActive())
    {
        // v->note still holds the old note here. The v->note != note test above protects the entry
        // just written for the new note from being cleared.
        Voice* w = noteVoices[v->note];
        if (w != nullptr && w->isActive())
            w->stop();
        if (v->isSustained())
            v->stop();
        noteVoices[v->note] = nullptr;
    }

    v->note = note;
    return v;
}

Voice* Channel::releaseNote (int note)
{
    if (note < 0 || note > 127)
        return nullptr;

    Voice* v = noteVoices[note];
    // Cleared even when the pedal holds the voice: setSustain recognises such a voice by its empty
    // entry.
    noteVoices[note] = nullptr;
    if (v == nullptr || v->isSustained())
        return nullptr; // the pedal keeps it sounding, without a key
    return v;
}

Voice* Channel::getActiveVoice (int n)
{
    for (Voice* v = voicePool.usedHead; v != nullptr; v = v->next)
        if (v->isActive() && n-- == 0)
            return v;
    return nullptr;
}

void Channel::setSustain (float value)
{
    sustain = value;
    // For example, 64 / 127 is about 0.504 and counts as down, 63 / 127 about 0.496 and counts as
    // up.
    if (value > 0.5f)
        return;

    // Pedal up: stop the voices whose keys were released under the pedal; of
    // several active voices on one note the most recent keeps sounding.
    for (Voice* v = voicePool.usedHead; v != nullptr; v = v->next)
    {
        if (v->isActive() && noteVoices[v->note] == nullptr)
        {
            v->stop();
            continue;
        }
        // The walk starts at the newest voice, and this relies on stop() making isActive() false;
        // otherwise an older voice reached later would stop the newest in turn.
        if (v->isActive())
            for (Voice* u = voicePool.usedHead; u != nullptr; u = u->next)
                if (u != v && u->note == v->note)
                    u->stop();
    }
}

void Channel::handleMidiMessage (uint8_t status, uint8_t data1, uint8_t data2, int samplePosition, bool alreadyLocked)
{
    // Status 0x93 gives kind 9, a note-on, and channel 3.
    const int kind = status / 16;
    const int midiChannel = status % 16;

    switch (kind)
    {
        case 0x8:
            noteOff (midiChannel, data1, (float) data2 / 127.0f, samplePosition, alreadyLocked);
            break;
        case 0x9:
            if (data2 == 0)
                noteOff (midiChannel, data1, 1.0f, samplePosition, alreadyLocked);
            else
                noteOn (midiChannel, data1, (float) data2 / 127.0f, samplePosition, alreadyLocked);
            break;
        case 0xB:
            controlChange (midiChannel, data1, (float) data2 / 127.0f, samplePosition, alreadyLocked);
            break;
        case 0xE:
            // Two 7-bit halves form 0 to 16383, mapped to -1 to 1. A centred wheel (0, 64) gives
            // 8192, hence about 0.00006.
            pitchBend (midiChannel, (float) (data1 + 128 * data2) / 16383.0f * 2.0f - 1.0f, samplePosition, alreadyLocked);
            break;
        default:
            break;
    }
}

void Channel::setParameterRamped (int index, float normalised, double rampSeconds)
{
    // A value that is not a number would poison the ramp for good.
    if (! std::isfinite (normalised))
        return;
    parameters->enableRamp (index, (float) rampSeconds);
    parameters->setNormalised (index, normalised, true);
    parameters->markChanged (index);
}

void Channel::setParameterImmediate (int index, float normalised)
{
    if (! std::isfinite (normalised))
        return;
    parameters->setNormalised (index, normalised, false);
    parameters->markChanged (index);
}

void Channel::setParameterPlainRamped (int index, ParameterValue plain, double rampSeconds)
{
    setParameterRamped (index, parameters->entries[index].normalisedFromPlain (plain), rampSeconds);
}

void Channel::setParameterPlainImmediate (int index, ParameterValue plain)
{
    setParameterImmediate (index, parameters->entries[index].normalisedFromPlain (plain));
}

float Channel::getParameter (int index, bool current)
{
    // This is the value the ramp has reached, converted back to normalised; the other branch gives
    // the target it is heading for.
    if (current)
        return parameters->entries[index].normalisedFromPlain (getParameterPlain (index));
    return getParameterNormalised (index);
}

float Channel::getParameterNormalised (int index)
{
    return parameters->entries[index].target;
}

ParameterValue Channel::getParameterPlain (int index)
{
    return parameters->entries[index].currentPlain;
}

void Channel::enqueueEvent (const EngineEvent& event, bool alreadyLocked)
{
    // A caller that holds the lock passes alreadyLocked, so it is neither taken twice nor released
    // too early.
    if (! alreadyLocked)
        lock (true);
    if (queueCount < queueCapacity)
        eventQueue[queueCount++] = event; // a full queue drops the event
    if (! alreadyLocked)
        lock (false);
}

void Channel::postEvent (const EngineEvent& event)
{
    const EngineEvent copy = event;
    enqueueEvent (copy, false);
}

void Channel::postProcessFrame (float*)
{
    parameters->clearChangedList();
}

void Channel::setSampleRate (double rate)
{
    if (rate == sampleRate || ! isUsableSampleRate (rate))
        return;
    sampleRate = rate;
    // initialise calls this before the bank exists, then creates the bank with the stored rate.
    if (parameters != nullptr)
        parameters->setSampleRate ((float) rate);
}

int Channel::compareEventsBySamplePosition (const EngineEvent& a, const EngineEvent& b)
{
    if (a.samplePosition < b.samplePosition)
        return -1;
    if (a.samplePosition > b.samplePosition)
        return 1;
    return 0;
}

void Channel::moveQueueToDispatch (int numSamples)
{
    const int n = queueCount;

    // Stable bottom-up merge sort between the two fixed buffers: events at one
    // position keep the order they were queued in, and nothing is allocated.
    bool sorted = true;
    for (int i = 1; i < n && sorted; ++i)
        sorted = compareEventsBySamplePosition (eventQueue[i - 1], eventQueue[i]) <= 0;

    if (sorted)
    {
        for (int i = 0; i < n; ++i)
            dispatchBuffer[i] = eventQueue[i];
    }
    else
    {
        // Each pass merges neighbouring runs of width events, then the buffers swap roles. Five
        // events take three passes (widths 1, 2, 4) and end in dispatchBuffer; three events take
        // two, end in eventQueue and need the copy below.
        EngineEvent* src = eventQueue;
        EngineEvent* dst = dispatchBuffer;
        for (int width = 1; width < n; width *= 2)
        {
            for (int lo = 0; lo < n; lo += 2 * width)
            {
                const int mid = lo + width < n ? lo + width : n;
                const int hi = lo + 2 * width < n ? lo + 2 * width : n;
                int a = lo, b = mid, out = lo;
                // The right run wins only when strictly earlier; taking the left one on a tie is
                // what keeps the queued order.
                while (a < mid && b < hi)
                    dst[out++] = compareEventsBySamplePosition (src[b], src[a]) < 0 ? src[b++] : src[a++];
                while (a < mid)
                    dst[out++] = src[a++];
                while (b < hi)
                    dst[out++] = src[b++];
            }
            EngineEvent* t = src;
            src = dst;
            dst = t;
        }
        if (src != dispatchBuffer)
            for (int i = 0; i < n; ++i)
                dispatchBuffer[i] = src[i];
    }

    // An event outside the block would never be reached, leaving a note or the
    // pedal hanging: it takes effect at the nearest frame of the block instead.
    const int last = numSamples - 1;
    // With 64 samples, positions -3, 10 and 70 become 0, 10 and 63; the sorted order survives.
    for (int i = 0; i < n; ++i)
    {
        int& p = dispatchBuffer[i].samplePosition;
        if (p < 0)
            p = 0;
        else if (p > last)
            p = last;
    }

    dispatchCount = n;
    queueCount = 0;
}

void Channel::beginBlock (int blockStart, int numSamples)
{
    int changedCount = 0;
    const int* changed = parameters->takeChangedList (changedCount);
    for (int i = 0; i < changedCount; ++i)
        parameterChanged (changed[i], parameters->entries[changed[i]].currentPlain);

    blockStartFrame = blockStart;
    // Emptied before the early return below, so that events of the previous block cannot fire
    // again.
    dispatchCount = 0;
    dispatchIndex = 0;

    // A block without frames leaves the queue for the next one.
    if (numSamples <= 0)
        return;

    // Held only while the queue is moved. Handlers run later from dispatchBuffer, and what they
    // enqueue waits for a later block.
    lock (true);
    if (queueCount > 0)
        moveQueueToDispatch (numSamples);
    lock (false);
}

void Channel::renderVoices (float* out)
{
    float scratch[maxFrameChannels];
    for (Voice* v = voicePool.usedHead; v != nullptr;)
    {
        Voice* following = v->next; // v may move to the free list
        const bool finished = v->render (numOutputChannels, scratch);
        // Adds to what out already holds, and mixes in a finishing voice's last frame before the
        // voice is freed.
        for (int c = 0; c < numOutputChannels; ++c)
            out[c] += scratch[c];
        if (finished)
            voicePool.releaseVoice (v);
        v = following;
    }
}

void Channel::renderFrame (int frame, float* out)
{
    // Ramps move first, so event handlers and voices see this frame's parameter values.
    parameters->advanceRamps();

    const int position = frame - blockStartFrame;
    // Only an exact match is dispatched, so frames must be rendered one by one from the block's
    // start: skipping a frame with an event would hold back all later ones. With a block starting
    // at 512, position 10 fires at frame 522.
    while (dispatchIndex < dispatchCount && dispatchBuffer[dispatchIndex].samplePosition == position)
        handleEvent (dispatchBuffer[dispatchIndex++]);

    renderVoices (out);

    postProcessFrame (out);
}

} // namespace SynthBase
