#include "engine/RhodesChannel.h"

#include "engine/NoteFrequencyTable.h"
#include "engine/RhodesVoice.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    // An odd, expanding curve with slope 1 at 0.
    inline double driveCurve (double v)
    {
        return v >= 0.0 ? std::exp (v) - 1.0 : 1.0 - std::exp (-v);
    }

    // Adds the voices' samples to the frame one after the other, in registers.
    void addInOrder (float* out, const float* left, const float* right, int count)
    {
        float sumLeft = out[0], sumRight = out[1];
        for (int k = 0; k < count; ++k)
        {
            sumLeft += left[k];
            sumRight += right[k];
        }
        out[0] = sumLeft;
        out[1] = sumRight;
    }
}

double RhodesChannel::DriveCurve::operator() (double v)
{
    // The splitters settle to constant outputs when the reverb is silent; the curve
    // of an unchanged argument is not computed again (g(-0) = g(+0) = 0).
    if (v != argument)
    {
        argument = v;
        result = driveCurve (v);
    }
    return result;
}

namespace
{
    inline double drive (double amount, double band, RhodesChannel::DriveCurve& curve)
    {
        const double shaped = curve (amount * band);
        return amount < 1.0 ? shaped : shaped / amount;
    }
}

RhodesChannel::RhodesChannel (SynthBase::LockCallback callback, void* userData, float rate)
{
    lockCallback = callback;
    lockUserData = userData;
    sampleRate = rate;

    reverb.setRoomSize ((double) 0.001f);
    reverb.setEffectMix ((double) 0.4f);
    reverb.setDamping ((double) 0.99999f);
    reverb.setWidth (0.5);
    reverb.setMode (false);

    splitterLeft.reset ((double) (int) rate);
    splitterRight.reset ((double) (int) rate);

    std::vector<SynthBase::Voice*> voices;
    voices.reserve (numVoices);
    for (int i = 0; i < numVoices; ++i)
        voices.push_back (new RhodesVoice (this, this));

    handlers[noteOnEvent] = &RhodesChannel::handleNoteOnEvent;
    handlers[noteOffEvent] = &RhodesChannel::handleNoteOffEvent;
    handlers[sustainEvent] = &RhodesChannel::handleSustainEvent;

    initialise (std::move (voices));
}

RhodesChannel::~RhodesChannel() = default;

void RhodesChannel::noteOn (int, int note, float velocity, int samplePosition, bool alreadyLocked)
{
    queueNote (noteOnEvent, note, velocity, samplePosition, alreadyLocked);
}

void RhodesChannel::noteOff (int, int note, float velocity, int samplePosition, bool alreadyLocked)
{
    queueNote (noteOffEvent, note, velocity, samplePosition, alreadyLocked);
}

void RhodesChannel::queueNote (EngineEventType type, int note, float velocity, int samplePosition, bool alreadyLocked)
{
    // Notes outside MIDI's range would index past the note tables.
    if (note < 0 || note > 127)
        return;
    EngineEvent e;
    e.type = type;
    e.samplePosition = samplePosition;
    e.note = note;
    e.frequencyOrValue = NoteFrequencyTable[note];
    e.velocity = velocity;
    enqueueEvent (e, alreadyLocked);
}

void RhodesChannel::pitchBend (int, float, int, bool)
{
}

void RhodesChannel::controlChange (int, int controller, float value, int samplePosition, bool)
{
    if (controller != 64)
        return;
    EngineEvent e;
    e.type = sustainEvent;
    e.samplePosition = samplePosition;
    e.note = 0;
    e.frequencyOrValue = value;
    e.velocity = 0.0;
    // Takes the lock even inside the audio callback; the callback lock is recursive.
    postEvent (e);
}

int RhodesChannel::getNumParameters()
{
    return ParameterTable::numParameters;
}

ParameterInfo RhodesChannel::getParameterInfo (int index)
{
    const ParameterTable::Row& row = ParameterTable::rows[index];
    return { row.name, row.curveKind, row.normalisedDefault,
             ParameterValue::fromFloat (row.minimum), ParameterValue::fromFloat (row.maximum) };
}

void RhodesChannel::parameterChanged (int index, ParameterValue plain)
{
    if (index != ParameterTable::air)
        return;
    const float current = (float) reverb.getEffectMix();
    if (current != plain.f || std::isnan (current) || std::isnan (plain.f))
        reverb.setEffectMix (plain.f);
}

void RhodesChannel::handleEvent (const EngineEvent& event)
{
    if (event.type >= noteOnEvent && event.type <= sustainEvent)
        handlers[event.type] (*this, event);
}

SynthBase::Voice* RhodesChannel::voiceForNote (int note)
{
    voicesChanged = true; // the note may take a voice
    return SynthBase::Channel::voiceForNote (note);
}

void RhodesChannel::handleNoteOnEvent (RhodesChannel& channel, const EngineEvent& event)
{
    SynthBase::Voice* v = channel.voiceForNote (event.note);
    // A repeated note-on of a held key does not retrigger.
    if (v == nullptr || v->isActive())
        return;
    v->setValue (0, (float) event.frequencyOrValue);
    v->setValue (1, (float) event.velocity);
    v->start();
}

void RhodesChannel::handleNoteOffEvent (RhodesChannel& channel, const EngineEvent& event)
{
    if (SynthBase::Voice* v = channel.releaseNote (event.note))
        v->stop();
}

void RhodesChannel::handleSustainEvent (RhodesChannel& channel, const EngineEvent& event)
{
    channel.setSustain ((float) event.frequencyOrValue);
}

void RhodesChannel::postProcessFrame (float* frame)
{
    const float volume = currentPlain (ParameterTable::mainVolume).f;
    const float driveLow = currentPlain (ParameterTable::driveLow).f;
    const float driveMid = currentPlain (ParameterTable::driveMid).f;
    const float driveHigh = currentPlain (ParameterTable::driveHigh).f;

    reverb.process ((double) frame[0], (double) frame[1]);
    const stk::StkFrames& wet = reverb.lastFrame();
    const float in[2] = { (float) wet[0], (float) wet[1] };
    ThreeBandSplitter* splitters[2] = { &splitterLeft, &splitterRight };

    for (int c = 0; c < 2; ++c)
    {
        const ThreeBandSplitter::Bands b = splitters[c]->process (in[c]);
        DriveCurve* curves = driveCurves[c];
        const double low = drive (driveLow, b.low, curves[0]) * 0.5;
        const double mid = drive (driveMid, b.mid, curves[1]);
        const double high = drive (driveHigh, b.high, curves[2]);
        const float s = (float) ((low + mid) + high);
        frame[c] = (volume * s) * 1.7f;
    }

    parameters->clearChangedList();
}

void RhodesChannel::setSampleRate (double rate)
{
    if (! isUsableSampleRate (rate) || ! ThreeBandSplitter::isStableAt (rate))
        return;
    storeLanes(); // the rate change retunes the instruments themselves
    SynthBase::Channel::setSampleRate (rate);
    // One rate for the whole process: this retunes every STK oscillator and
    // envelope that listens for rate changes, in every instance.
    stk::Stk::setSampleRate (rate);
    splitterLeft.setSampleRate (rate);
    splitterRight.setSampleRate (rate);
}

void RhodesChannel::storeLanes()
{
    lanes.store();
    silentLanes.store();
    voicesChanged = true;
}

void RhodesChannel::sortVoices()
{
    lanes.store();
    silentLanes.store();
    stk::Rhodey* live[numVoices];
    stk::Rhodey* silent[numVoices];
    usedVoiceCount = 0;
    liveVoiceCount = 0;
    silentVoiceCount = 0;
    for (SynthBase::Voice* v = voicePool.usedHead; v != nullptr && usedVoiceCount < numVoices; v = v->next)
    {
        auto* voice = static_cast<RhodesVoice*> (v); // the pool holds only our voices
        const int slot = usedVoiceCount++;
        voiceLeft[slot] = 0.0f;
        voiceRight[slot] = 0.0f;
        if (voice->isSilent())
        {
            silent[silentVoiceCount++] = voice->instrumentForLanes();
        }
        else
        {
            liveSlots[liveVoiceCount] = slot;
            live[liveVoiceCount] = voice->instrumentForLanes();
            liveVoices[liveVoiceCount++] = voice;
        }
    }
    lanes.load (live, liveVoiceCount);
    silentLanes.load (silent, silentVoiceCount);
    lanesRate = stk::Stk::sampleRate();
    voicesChanged = false;
}

void RhodesChannel::renderVoices (float* out)
{
    if (numOutputChannels != 2)
    {
        storeLanes();
        SynthBase::Channel::renderVoices (out);
        voicesChanged = true;
        return;
    }

    // The voices are independent: computing each step for all of them before the
    // next step gives the same samples as rendering them one by one, with much
    // more of the work in flight at once. A held note that has died away adds
    // exactly zero until it next starts or stops: it is only moved on.
    if (voicesChanged || stk::Stk::sampleRate() != lanesRate)
        sortVoices();

    const RhodesVoice::Wobble wobble = RhodesVoice::wobbleFor (*this);
    silentLanes.skipFrame (wobble.rate);

    float left[numVoices], right[numVoices];
    bool finished[numVoices];
    const bool changed = lanes.renderFrame (wobble.depth, wobble.rate, wobble.phaseOffset, left, right, finished);

    // Summed in list order, as voice by voice. A silent voice adds +0, which changes
    // a sum only while it is -0 or, with denormals taken as zero, a denormal: and a
    // sum that starts at +0 never becomes either. Any other start takes the walk
    // along the whole list.
    uint32_t startBits[2];
    std::memcpy (startBits, out, sizeof (startBits));
    if (silentVoiceCount == 0 || (startBits[0] == 0 && startBits[1] == 0))
    {
        addInOrder (out, left, right, liveVoiceCount);
    }
    else
    {
        for (int k = 0; k < liveVoiceCount; ++k)
        {
            voiceLeft[liveSlots[k]] = left[k];
            voiceRight[liveSlots[k]] = right[k];
        }
        addInOrder (out, voiceLeft, voiceRight, usedVoiceCount);
    }

    if (changed)
    {
        storeLanes(); // a finished voice's instrument is left as it ended
        for (int k = 0; k < liveVoiceCount; ++k)
            if (finished[k])
                voicePool.releaseVoice (liveVoices[k]);
    }
}

int RhodesChannel::getUsedVoiceCount() const
{
    int n = 0;
    for (SynthBase::Voice* v = voicePool.usedHead; v != nullptr; v = v->next)
        ++n;
    return n;
}
