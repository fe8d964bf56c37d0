#pragma once

#include "engine/ChannelReverb.h"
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

    EventHandler handlers[3];
    RhodesVoice* usedVoices[numVoices] = {};
    int usedVoiceCount = 0;
    bool usedVoicesKnown = false;
    ChannelReverb reverb;
    ThreeBandSplitter splitterLeft;
    ThreeBandSplitter splitterRight;
    DriveCurve driveCurves[2][3]; // per channel: low, mid, high
};
