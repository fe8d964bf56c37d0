#pragma once

#include <juce_core/juce_core.h>

// The texts of parameter values in the editor's tooltips. The arithmetic is in
// single precision, like the values themselves, so that 12345 Hz reads
// "12.35 kHz"; whole percents allow for the float's rounding, so that 0.65
// and 0.53 read "65%" and "53%". A NaN or infinite value reads "--" and the
// unit ("--%", "-- Hz", "-- dB"), except -inf dB, which reads "-inf dB".

/** Two decimals in "Hz", or in "kHz" from 1000 Hz on. */
juce::String formatFrequency (float hz);

/** A gain factor as formatDecibels shows it; 0.00001 and below count as silence. */
juce::String formatGainAsDecibels (float gain);

/** Two decimals up to 6 dB, whole decibels above, one decimal from -10 dB down,
    and "-inf dB" below -99.99 dB. */
juce::String formatDecibels (float dB);

/** A normalised value in percent: whole percents from 10% on (truncated), one
    decimal below 10%, two below 1%. */
juce::String formatPercent (float normalised);
