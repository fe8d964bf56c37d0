#pragma once

#include "engine/EngineEvent.h"
#include "engine/ParameterSet.h"

#include <cstdint>
#include <limits>
#include <vector>

// What a derived channel declares about one of its parameters.
struct ParameterInfo
{
    const char* name;
    int curveKind;
    float normalisedDefault;
    ParameterValue minimum;
    ParameterValue maximum;
};

namespace SynthBase
{
class Channel;

// One voice of a channel. The framework finds, starts, stops, renders and frees
// voices; a derived voice says what it sounds like.
class Voice
{
public:
    virtual ~Voice() = default;

    virtual void storeValue (int which, float value) = 0;
    virtual void setValue (int which, float value) = 0; // 0 frequency, 1 velocity
    virtual float getValue (int which) = 0;
    virtual bool isSustained() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() = 0;
    // Writes exactly numChannels samples (at most 16); true once silent for good.
    virtual bool render (int numChannels, float* frame) = 0;

    Channel* owner = nullptr;
    int note = 0;
    Voice* next = nullptr;
    Voice* previous = nullptr;
};

// Owns the voices; a free list and a used list (most recently allocated first)
// linked through the voices themselves, so allocation never touches the heap.
class VoicePool
{
public:
    void addVoice (Voice* voice);
    Voice* allocateVoice();
    void deleteAllVoices();

    // A voice that finished sounding goes back to the head of the free list.
    void releaseVoice (Voice* voice);

    std::vector<Voice*> voices;
    Voice* freeHead = nullptr;
    Voice* usedHead = nullptr;

private:
    static void unlink (Voice*& head, Voice* voice);
    static void pushFront (Voice*& head, Voice* voice);
};

using LockCallback = void (*) (bool enter, void* userData);

// A polyphonic synthesiser frame: voices, a timed event queue, the parameter
// bank and the sustain pedal, driven per block (beginBlock) and per frame
// (renderFrame). Only the event queue is shared with other threads, under the
// lock reached through lockCallback.
class Channel
{
public:
    static constexpr int queueCapacity = 4096;
    static constexpr int maxFrameChannels = 16;

    virtual ~Channel();

    virtual Voice* voiceForNote (int note);
    virtual Voice* releaseNote (int note);
    virtual Voice* getActiveVoice (int n);
    virtual void setSustain (float value);
    virtual float getSustain() { return sustain; }
    virtual bool isMonophonic() { return false; }
    virtual void noteOn (int midiChannel, int note, float velocity, int samplePosition, bool alreadyLocked) = 0;
    virtual void noteOff (int midiChannel, int note, float velocity, int samplePosition, bool alreadyLocked) = 0;
    virtual void pitchBend (int midiChannel, float value, int samplePosition, bool alreadyLocked) = 0;
    virtual void controlChange (int midiChannel, int controller, float value, int samplePosition, bool alreadyLocked) = 0;
    virtual void handleMidiMessage (uint8_t status, uint8_t data1, uint8_t data2, int samplePosition, bool alreadyLocked);
    virtual void setParameterRamped (int index, float normalised, double rampSeconds);
    virtual void setParameterImmediate (int index, float normalised);
    virtual void setParameterPlainRamped (int index, ParameterValue plain, double rampSeconds);
    virtual void setParameterPlainImmediate (int index, ParameterValue plain);
    virtual float getParameter (int index, bool current);
    virtual float getParameterNormalised (int index);
    virtual ParameterValue getParameterPlain (int index);
    virtual int getNumParameters() = 0;
    virtual ParameterInfo getParameterInfo (int index) = 0;
    virtual void parameterChanged (int index, ParameterValue plain) = 0;
    virtual void handleEvent (const EngineEvent& event) = 0;
    virtual void enqueueEvent (const EngineEvent& event, bool alreadyLocked);
    virtual void postEvent (const EngineEvent& event);
    virtual void postProcessFrame (float* frame);
    virtual void setSampleRate (double rate);

    void initialise (std::vector<Voice*> voices);
    void beginBlock (int blockStartFrame, int numSamples);
    void renderFrame (int frame, float* out);
    static int compareEventsBySamplePosition (const EngineEvent& a, const EngineEvent& b);

    // A rate that is not finite or below 1 Hz would turn rate-derived coefficients
    // into NaN for good; such a rate is ignored and the previous one kept.
    static bool isUsableSampleRate (double rate) { return rate >= 1.0 && rate <= std::numeric_limits<double>::max(); }

    // The plain value a parameter has reached this frame, without a virtual call.
    ParameterValue currentPlain (int index) const { return parameters->entries[index].currentPlain; }

    double getSampleRate() const { return sampleRate; }
    int getQueuedEventCount() const { return queueCount; }
    const ParameterSet& getParameterSet() const { return *parameters; }
    Voice* getNoteVoice (int note) const { return (note >= 0 && note < 128) ? noteVoices[note] : nullptr; }

protected:
    Channel() = default;

    // Renders every voice on the used list, from head to tail, adding each one's
    // frame to out and freeing the voices that finished. A derived channel may
    // compute the same frames in another way, as long as the result is the same.
    virtual void renderVoices (float* out);

    void lock (bool enter)
    {
        if (lockCallback != nullptr)
            lockCallback (enter, lockUserData);
    }

    EngineEvent eventQueue[queueCapacity];
    int queueCount = 0;
    EngineEvent dispatchBuffer[queueCapacity];
    int dispatchCount = 0;
    int dispatchIndex = 0;
    int blockStartFrame = 0;
    VoicePool voicePool;
    double sampleRate = 44100.0;
    int numOutputChannels = 2;
    Voice* noteVoices[128] = {};
    ParameterSet* parameters = nullptr;
    float sustain = 0.0f;
    void* lockUserData = nullptr;
    LockCallback lockCallback = nullptr;

private:
    void moveQueueToDispatch (int numSamples);
};

} // namespace SynthBase
