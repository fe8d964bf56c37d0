/*
 * Clears the splitter's state and derives both filter coefficients from the sample rate;
 * setSampleRate alone leaves stages, history and gains as they are.
 */
#include "engine/ThreeBandSplitter.h"

#include <cmath>

void ThreeBandSplitter::reset (double rate)
{
    lowCoefficient = 0.0;
    highCoefficient = 0.0;
    for (int j = 0; j < 4; ++j)
    {
        lowStage[j] = 0.0;
        highStage[j] = 0.0;
    }
    for (auto& h : history)
        h = 0.0;
    lowGain = 1.0;
    midGain = 1.0;
    highGain = 1.0;
    setSampleRate (rate);
}

void ThreeBandSplitter::setSampleRate (double rate)
{
    // The rate is taken in whole hertz.
    const int r = (int) rate;
    const double pi = 3.141592653589793;
    // At 48000 Hz this is 2 sin(pi / 32), about 0.196.
    lowCoefficient = std::sin ((1500.0 / r) * pi) * 2.0;
    highCoefficient = std::sin ((2100.0 / r) * pi) * 2.0;
}
