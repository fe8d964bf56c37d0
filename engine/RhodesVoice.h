#pragma once

#include "engine/Rhodey.h"
#include "engine/SynthBase.h"

class RhodesChannel;

// One electric-piano note on its own FM instrument.
class RhodesVoice final : public SynthBase::Voice
{
public:
    // A channel that renders its voices in lanes is told before the voice starts,
    // stops or shows its instrument: the only ways, besides rendering, that the
    // instrument's state is touched.
    explicit RhodesVoice (SynthBase::Channel* ownerChannel, RhodesChannel* lanesOwner = nullptr);
    ~RhodesVoice() override;

    void storeValue (int which, float value) override;
    void setValue (int which, float value) override;
    float getValue (int which) override;
    bool isSustained() override;
    void start() override;
    void stop() override;
    bool isActive() override { return active; }
    bool render (int numChannels, float* output) override;

    const stk::Rhodey& getInstrument() const;
    stk::Rhodey* instrumentForLanes() { return instrument; }

    // The per-frame wobble settings that every sounding voice follows.
    struct Wobble
    {
        stk::StkFloat depth, rate, phaseOffset;
    };
    static Wobble wobbleFor (const SynthBase::Channel& channel);

    // True when the voice's samples are exactly zero until it next starts or stops
    // (see stk::Rhodey::isSilentUntilNextEvent).
    bool isSilent() const { return instrument->isSilentUntilNextEvent(); }

private:
    void applyWobble (const Wobble& wobble);

    stk::Rhodey* instrument;
    float frequency = 400.0f;
    float velocity = 0.0f;
    bool active = false;
    RhodesChannel* lanes = nullptr;
};
