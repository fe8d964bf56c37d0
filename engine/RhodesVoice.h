#pragma once

#include "engine/Rhodey.h"
#include "engine/SynthBase.h"

// One electric-piano note on its own FM instrument.
class RhodesVoice final : public SynthBase::Voice
{
public:
    explicit RhodesVoice (SynthBase::Channel* ownerChannel);
    ~RhodesVoice() override;

    void storeValue (int which, float value) override;
    void setValue (int which, float value) override;
    float getValue (int which) override;
    bool isSustained() override;
    void start() override;
    void stop() override;
    bool isActive() override { return active; }
    bool render (int numChannels, float* output) override;

    const stk::Rhodey& getInstrument() const { return *instrument; }

    // The per-frame wobble settings that every sounding voice follows.
    struct Wobble
    {
        stk::StkFloat depth, rate, phaseOffset;
    };
    static Wobble wobbleFor (const SynthBase::Channel& channel);

    // What render (2, ...) gives for each of several voices, computed step by
    // step across all of them so that their independent arithmetic overlaps.
    static void renderFrames (RhodesVoice* const* voices, int count, const Wobble& wobble,
                              float* left, float* right, bool* finished);

private:
    void applyWobble (const Wobble& wobble);

    stk::Rhodey* instrument;
    float frequency = 400.0f;
    float velocity = 0.0f;
    bool active = false;
};
