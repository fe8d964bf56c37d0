#include "editor/ValueFormatters.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
    // A whole number written out as it is; an int conversion would overflow
    // (undefined) for one out of int range.
    juce::String wholeNumberText (double whole)
    {
        char text[64]; // the largest float times 100 has 41 digits
        std::snprintf (text, sizeof (text), "%.0f", whole);
        return text;
    }
}

juce::String formatFrequency (float hz)
{
    if (! std::isfinite (hz))
        return "-- Hz";

    juce::String unit ("Hz");

    if (hz >= 1000.0f)
    {
        hz = hz * 0.001f;
        unit = "kHz";
    }

    return juce::String ((double) hz, 2) + " " + unit;
}

juce::String formatGainAsDecibels (float gain)
{
    if (! std::isfinite (gain))
        return "-- dB";

    const float dB = gain <= 0.00001f ? -100.0f : 20.0f * std::log10 (gain);
    return formatDecibels (dB);
}

juce::String formatDecibels (float dB)
{
    // -inf is below -99.99 dB and reads as such.
    if (std::isnan (dB) || dB == std::numeric_limits<float>::infinity())
        return "-- dB";

    int decimals = 2;

    if (dB > 6.0f)
    {
        dB = std::round (dB); // halves away from zero
        decimals = 0;
    }

    if (dB <= -10.0f)
        decimals = 1;

    if (dB < -99.99f)
        return "-inf dB";

    if (decimals == 0)
        return wholeNumberText ((double) dB) + " dB";

    return juce::String ((double) dB, decimals) + " dB";
}

juce::String formatPercent (float v)
{
    if (! std::isfinite (v))
        return "--%";

    if (v == 1.0f)
        return "100%";

    // The decimals come from the product in float, like the value itself.
    const float percent = v * 100.0f;

    if (v < 0.01f)
        return juce::String ((double) percent, 2) + "%";

    if (v < 0.1f)
        return juce::String ((double) percent, 1) + "%";

    // Truncated in double, but a product within 2^-22 (relatively) of a whole
    // percentage is that percentage: the float nearest k / 100 lies within 2^-24
    // of it and may lie below (0.53f times 100 is a hair under 53, in float too).
    const double exact = (double) v * 100.0;
    const double nearest = std::round (exact);
    const double whole = std::abs (exact - nearest) <= exact * 0x1p-22 ? nearest : std::trunc (exact);
    return wholeNumberText (whole) + "%";
}
