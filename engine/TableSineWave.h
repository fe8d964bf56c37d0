#pragma once

#include <stk/Stk.h>

class RhodeyLanes;
class SilentRhodeyLanes;

namespace stk
{
inline namespace vonta
{

// A sine oscillator over the library's 2048-step table with linear
// interpolation, computing exactly what stk::SineWave computes, with its table
// position readable and settable: the right channel's wobble is placed relative
// to the left one every frame. Kept inline and free of the library's frame
// buffers because 32 voices tick four of these per output frame.
class TableSineWave : public Stk
{
public:
    static constexpr unsigned int tableSize = 2048;

    TableSineWave();
    ~TableSineWave() override;

    void reset()
    {
        time_ = 0.0;
        lastOutput_ = 0.0;
    }

    void setRate (StkFloat rate) { rate_ = rate; }
    void setFrequency (StkFloat frequency) { setRate (tableSize * frequency / Stk::sampleRate()); }

    // Moves the table position by the change of the offset since the last call.
    void addPhaseOffset (StkFloat phaseOffset)
    {
        time_ += (phaseOffset - phaseOffset_) * tableSize;
        phaseOffset_ = phaseOffset;
    }

    StkFloat getPosition() const { return time_; }
    void setPosition (StkFloat position) { time_ = position; }
    StkFloat getRate() const { return rate_; }
    StkFloat lastOut() const { return lastOutput_; }

    StkFloat tick() { return tickFields (time_, rate_, lastOutput_); }

    // A table position brought into [0, tableSize) as a step brings it, one whole
    // table at a time.
    static StkFloat wrapped (StkFloat t)
    {
        while (t < 0.0)
            t += tableSize;
        while (t >= tableSize)
            t -= tableSize;
        return t;
    }

    // The same step on an oscillator's fields kept elsewhere (side by side with
    // other voices' oscillators).
    static StkFloat tickFields (StkFloat& time, StkFloat rate, StkFloat& lastOutput)
    {
        const StkFloat t = wrapped (time);
        const unsigned int index = (unsigned int) t;
        const StkFloat alpha = t - index;
        StkFloat out = table[index];
        out += alpha * (table[index + 1] - out);

        time = t + rate;
        lastOutput = out;
        return out;
    }

    // Fills the shared table; done once when the program or module loads.
    static void fillTable();

protected:
    void sampleRateChanged (StkFloat newRate, StkFloat oldRate) override;

private:
    // Keep the oscillators of many voices side by side.
    friend class ::RhodeyLanes;
    friend class ::SilentRhodeyLanes;

    static StkFloat table[tableSize + 1]; // shared, filled once at load time

    StkFloat time_ = 0.0;
    StkFloat rate_ = 1.0;
    StkFloat phaseOffset_ = 0.0;
    StkFloat lastOutput_ = 0.0;
};

} // namespace vonta
} // namespace stk
