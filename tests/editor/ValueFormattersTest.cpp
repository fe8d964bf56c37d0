/*
 * Pins the exact display text of formatFrequency, formatDecibels, formatGainAsDecibels and
 * formatPercent, so a change in rounding, precision or unit choice fails here. A table of single
 * calls covers the values around each change of format. A loop then runs formatPercent over the
 * whole percentages from 0 to 100, and a second table sends each non-finite or huge value through
 * all four functions. The tests share no state and can run in any order.
 */
#include "editor/ValueFormatters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// One row of the table. The call is held as a function, so the formatter runs inside the test and
// not while the namespace-scope table is being initialised.
struct FormatCase
{
    // Only a label for the failure message. Nothing ties it to the lambda beside it, so change
    // both together.
    const char* call;
    std::function<juce::String()> format;
    const char* text;
};

// Neighbouring rows sit on either side of a rule. The unit follows the value before rounding:
// 999.999 stays in Hz although it prints as 1000.00. Decibels print two decimals at 6 but none at
// 6.5, and one decimal from -10 downwards. Percents from 10 up are truncated (0.999 gives 99%),
// while those below are rounded (0.0999 is 9.99 and gives 10.0%).
const FormatCase formatCases[] = {
    { "formatFrequency (0.01)", [] { return formatFrequency (0.01f); }, "0.01 Hz" },
    { "formatFrequency (999.999)", [] { return formatFrequency (999.999f); }, "1000.00 Hz" },
    { "formatFrequency (1000)", [] { return formatFrequency (1000.0f); }, "1.00 kHz" },
    { "formatFrequency (12345)", [] { return formatFrequency (12345.0f); }, "12.35 kHz" },
    { "formatDecibels (6)", [] { return formatDecibels (6.0f); }, "6.00 dB" },
    { "formatDecibels (6.5)", [] { return formatDecibels (6.5f); }, "7 dB" },
    { "formatDecibels (12.3)", [] { return formatDecibels (12.3f); }, "12 dB" },
    { "formatDecibels (-9.99)", [] { return formatDecibels (-9.99f); }, "-9.99 dB" },
    { "formatDecibels (-10)", [] { return formatDecibels (-10.0f); }, "-10.0 dB" },
    { "formatDecibels (-99.99)", [] { return formatDecibels (-99.99f); }, "-100.0 dB" },
    { "formatDecibels (-99.995)", [] { return formatDecibels (-99.995f); }, "-inf dB" },
    { "formatGainAsDecibels (0)", [] { return formatGainAsDecibels (0.0f); }, "-inf dB" },
    { "formatGainAsDecibels (0.00001)", [] { return formatGainAsDecibels (0.00001f); }, "-inf dB" },
    { "formatGainAsDecibels (1.5)", [] { return formatGainAsDecibels (1.5f); }, "3.52 dB" },
    { "formatGainAsDecibels (1.05)", [] { return formatGainAsDecibels (1.05f); }, "0.42 dB" },
    { "formatGainAsDecibels (0.15)", [] { return formatGainAsDecibels (0.15f); }, "-16.5 dB" },
    { "formatPercent (1.0)", [] { return formatPercent (1.0f); }, "100%" },
    { "formatPercent (0.999)", [] { return formatPercent (0.999f); }, "99%" },
    { "formatPercent (0.5)", [] { return formatPercent (0.5f); }, "50%" },
    { "formatPercent (0.1)", [] { return formatPercent (0.1f); }, "10%" },
    { "formatPercent (0.0999)", [] { return formatPercent (0.0999f); }, "10.0%" },
    { "formatPercent (0.005)", [] { return formatPercent (0.005f); }, "0.50%" },
    { "formatPercent (0)", [] { return formatPercent (0.0f); }, "0.00%" },
    { "formatPercent (1.2)", [] { return formatPercent (1.2f); }, "120%" },
    { "formatPercent (-0.5)", [] { return formatPercent (-0.5f); }, "-50.00%" },
    // The parameters' defaults, whose float products land on or a hair off a whole
    // percent.
    { "formatPercent (0.65)", [] { return formatPercent (0.65f); }, "65%" },
    { "formatPercent (0.8)", [] { return formatPercent (0.8f); }, "80%" },
    { "formatPercent (0.3)", [] { return formatPercent (0.3f); }, "30%" },
    { "formatPercent (0.25)", [] { return formatPercent (0.25f); }, "25%" },
    { "formatPercent (0.15)", [] { return formatPercent (0.15f); }, "15%" },
    { "formatPercent (0.08)", [] { return formatPercent (0.08f); }, "8.0%" },
};
} // namespace

TEST (ValueFormatters, GiveTheirExactTexts)
{
    for (const auto& c : formatCases)
        EXPECT_EQ (c.format(), juce::String (c.text)) << c.call;
}

// Every whole percentage, as the float nearest it: truncating the product must
// not fall to the percent below (0.53f * 100 lies a hair under 53).
TEST (ValueFormatters, EveryWholePercentageReadsAsItself)
{
    // The cast comes before the division: integer division would give 0 for every k below 100.
    for (int k = 0; k <= 100; ++k)
    {
        // The rules: two decimals below 1%, one below 10%, whole percents above.
        const juce::String expected = k == 0 ? "0.00%" : k < 10 ? juce::String (k) + ".0%" : juce::String (k) + "%";
        // Zero is the only whole percentage below 1%, hence the only one here with two decimals.
        EXPECT_EQ (formatPercent ((float) k / 100), expected) << k;
    }
}

// Values that are no number, and one far beyond any int, give defined texts.
TEST (ValueFormatters, NonFiniteAndHugeValuesGiveDefinedTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { const char* what; float value; const char* percent; const char* frequency; const char* decibels; const char* gain; };
    // A gain of -inf reads "-- dB", unlike a gain of 0, which reads "-inf dB": silence and an
    // invalid input stay distinct. The last row matters because converting a float beyond int's
    // range to int is undefined behaviour.
    const Case cases[] = {
        { "NaN", nan, "--%", "-- Hz", "-- dB", "-- dB" },
        { "+inf", inf, "--%", "-- Hz", "-- dB", "-- dB" },
        // Below -99.99 dB reads "-inf dB" by the decibel rule itself.
        { "-inf", -inf, "--%", "-- Hz", "-inf dB", "-- dB" },
        // The float nearest 1e30 is 1000000015047466219876688855040, and its
        // product with 0.001 in float 1000000062271131048573140992; 20 log10 of
        // it is 600.
        { "1e30", 1e30f, "100000001504746621987668885504000%", "1000000062271131048573140992.00 kHz",
          "1000000015047466219876688855040 dB", "600 dB" },
    };

    for (const auto& c : cases)
    {
        // Names the row in any failure below, as the four expectations carry no label of their
        // own.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (formatPercent (c.value), juce::String (c.percent));
        EXPECT_EQ (formatFrequency (c.value), juce::String (c.frequency));
        EXPECT_EQ (formatDecibels (c.value), juce::String (c.decibels));
        EXPECT_EQ (formatGainAsDecibels (c.value), juce::String (c.gain));
    }
}
