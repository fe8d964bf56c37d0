#pragma once

#include <stk/SineWave.h>

namespace stk
{
inline namespace vonta
{

// The library's table oscillator, with its table position readable and settable:
// the right channel's wobble is placed relative to the left one every frame.
class TableSineWave : public SineWave
{
public:
    StkFloat getPosition() const { return time_; }
    void setPosition (StkFloat position) { time_ = position; }
    StkFloat getRate() const { return rate_; }
};

} // namespace vonta
} // namespace stk
