#pragma once

#include "engine/ChannelReverb.h"
#include "engine/RhodeyLanes.h"
#include "engine/SynthBase.h"
#include "engine/ThreeBandSplitter.h"

#include <limits>

class RhodesVoice;

// The electric piano: 32 FM voices, then the reverb ("Air"), a three-band drive
// and the main volume on every summed frame.
class RhodesChannel : public SynthBase::Channel
{
public:
    static constexpr int numVoices = 32;

    using EventHandler = void (*) (RhodesChannel&, const EngineEvent&);

    // The lock callback guards the event queue against notes queued from other
    // threads; the processor passes its callback lock and itself.
    RhodesChannel (SynthBase::LockCallback lockCallback, void* lockUserData, float rate);
    ~RhodesChannel() override;

    SynthBase::Voice* voiceForNote (int note) override;
    void noteOn (int midiChannel, int note, float velocity, int samplePosition, bool alreadyLocked) override;
    void noteOff (int midiChannel, int note, float velocity, int samplePosition, bool alreadyLocked) override;
    void pitchBend (int midiChannel, float value, int samplePosition, bool alreadyLocked) override;
    void controlChange (int midiChannel, int controller, float value, int samplePosition, bool alreadyLocked) override;
    int getNumParameters() override;
    ParameterInfo getParameterInfo (int index) override;
    void parameterChanged (int index, ParameterValue plain) override;
    void handleEvent (const EngineEvent& event) override;
    void postProcessFrame (float* frame) override;
    void setSampleRate (double rate) override;

    static void handleNoteOnEvent (RhodesChannel& channel, const EngineEvent& event);
    static void handleNoteOffEvent (RhodesChannel& channel, const EngineEvent& event);
    static void handleSustainEvent (RhodesChannel& channel, const EngineEvent& event);

    const ChannelReverb& getReverb() const { return reverb; }
    const ThreeBandSplitter& getSplitter (int channel) const { return channel == 0 ? splitterLeft : splitterRight; }
    int getUsedVoiceCount() const;

    // Hands the sounding voices' state back to their instruments, before a voice
    // starts, stops or is looked at; the next frame sorts and loads them again.
    void storeLanes();

    // The drive curve of one band, remembering its last argument and result.
    struct DriveCurve
    {
        double argument = std::numeric_limits<double>::quiet_NaN(); // equal to nothing
        double result = 0.0;
        double operator() (double v);
    };

protected:
    void renderVoices (float* out) override;

private:
    void queueNote (EngineEventType type, int note, float velocity, int samplePosition, bool alreadyLocked);

    void sortVoices();

    EventHandler handlers[3];

    // The used voices in list order, sorted into those that sound and those that
    // are silent until their next start or stop. Sorted again only after a voice
    // started, stopped, finished or fell silent, a note took a voice, or the
    // process-wide rate (which retunes every instrument) changed.
    bool voicesChanged = true;
    RhodeyLanes lanes;             // the sounding voices' state while loaded
    double lanesRate = 0.0;        // the process-wide rate they were loaded at
    int usedVoiceCount = 0;
    RhodesVoice* liveVoices[numVoices] = {};
    int liveSlots[numVoices] = {}; // each sounding voice's place in the list
    int liveVoiceCount = 0;
    int silentVoiceCount = 0;
    SilentRhodeyLanes silentLanes;  // the silent voices' wobble positions while loaded
    float voiceLeft[numVoices] = {}; // this frame's samples by place in the list;
    float voiceRight[numVoices] = {}; // a silent voice's stay 0
    ChannelReverb reverb;
    ThreeBandSplitter splitterLeft;
    ThreeBandSplitter splitterRight;
    DriveCurve driveCurves[2][3]; // per channel: low, mid, high
};
