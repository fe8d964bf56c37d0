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

private:
    stk::Rhodey* instrument;
    float frequency = 400.0f;
    float velocity = 0.0f;
    bool active = false;
};
