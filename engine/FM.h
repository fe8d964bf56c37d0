/*
 * Declares the base that a playable four-operator instrument derives from. The base owns the
 * envelopes and control state, while noteOn and both ticks are pure virtual, so a derived class
 * decides how the operators are combined. Ratios, gains and envelopes are parallel lists: one
 * index means the same operator in each.
 */
#pragma once

#include "engine/ADSR.h"
#include "engine/TableSineWave.h"

#include <stk/Instrmnt.h>
#include <stk/TwoZero.h>

#include <vector>

class RhodesVoice;

namespace stk
{
inline namespace vonta
{

// Abstract four-operator FM instrument: one envelope, ratio and gain per
// operator, a wobble oscillator, two controls and a table of operator levels.
class FM : public Instrmnt
{
public:
    FM();
    ~FM() override;

    void keyOn();
    void keyOff();

    void noteOn (StkFloat frequency, StkFloat amplitude) override = 0;
    void noteOff (StkFloat amplitude) override;
    void setFrequency (StkFloat frequency) override;
    void controlChange (int number, StkFloat value) override;
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override = 0;
    StkFloat tick (unsigned int channel = 0) override = 0;
    virtual void setModulationSpeed (StkFloat mSpeed);
    virtual void setModulationDepth (StkFloat mDepth);

    static constexpr int gainTableSize = 100;

    // Read access for inspection.
    const ADSR& getEnvelope (unsigned int i) const { return *envelopes_[i]; }
    // Indexes are not checked here: i must stay below operatorCount_, and a gain table index below
    // gainTableSize.
    StkFloat getGain (unsigned int i) const { return gains_[i]; }
    StkFloat getRatio (unsigned int i) const { return ratios_[i]; }
    StkFloat getGainTableEntry (int i) const { return gainTable_[i]; }
    StkFloat getBaseFrequency() const { return baseFrequency_; }
    StkFloat getModulationDepth() const { return modulationDepth_; }
    StkFloat getControl1() const { return control1_; }
    StkFloat getControl2() const { return control2_; }
    const TableSineWave& getVibrato() const { return vibrato_; }

protected:
    friend class ::RhodesVoice; // writes the wobble settings every frame

    // Owned: allocated in the constructor and deleted in the destructor, so code that replaces a
    // pointer must delete the old envelope.
    std::vector<ADSR*> envelopes_;
    TableSineWave vibrato_;
    TwoZero twoZero_;
    unsigned int operatorCount_;
    StkFloat baseFrequency_;
    std::vector<StkFloat> ratios_;
    std::vector<StkFloat> gains_;
    StkFloat modulationDepth_;
    StkFloat control1_;
    StkFloat control2_;
    // Rises from about 0.001 at index 0 to 1 at index 99.
    StkFloat gainTable_[gainTableSize];
};

} // namespace vonta
} // namespace stk
