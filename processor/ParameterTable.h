#pragma once

// The nine automatable parameters in fixed order. The row index is the parameter
// index everywhere: host parameter, state order, engine bank, editor binding.
// Plain data only, so the engine can read it without pulling in JUCE.

namespace ParameterTable
{
    enum CurveKind
    {
        linearCurve = 0,
        integerCurve = 1,
        squaredCurve = 2
    };

    struct Row
    {
        const char* name;        // host-visible name and identifier
        float normalisedDefault; // 0 to 1
        float minimum;           // plain range the engine works in
        float maximum;
        int curveKind;
        int defaultController;   // MIDI controller number that moves it
    };

    enum Index
    {
        mainVolume = 0,
        wobbleSpeed,
        wobbleAmplitude,
        wobblePhaseOffset,
        sustainLength,
        air,
        driveLow,
        driveMid,
        driveHigh,
        numParameters
    };

    inline constexpr Row rows[numParameters] = {
        { "Main Volume",             0.70f, 0.0f,   1.5f,  linearCurve, 7 },
        { "Wobble Speed",            0.30f, 0.01f,  6.0f,  linearCurve, 75 },
        { "Wobble Amplitude",        0.08f, 0.01f,  2.0f,  linearCurve, 76 },
        { "Wobble L/R Phase Offset", 0.80f, 0.0f,   0.5f,  linearCurve, 77 },
        { "Sustain Length",          0.65f, 2.0f,   11.0f, linearCurve, 78 },
        { "Air",                     0.30f, 0.05f,  0.7f,  linearCurve, 91 },
        { "Drive Low",               0.10f, 0.001f, 3.0f,  linearCurve, 79 },
        { "Drive Mid",               0.25f, 0.2f,   2.0f,  linearCurve, 80 },
        { "Drive High",              0.15f, 0.2f,   3.0f,  linearCurve, 81 },
    };

    // Linear plain value in single precision: difference, product, sum.
    inline float plainFromNormalised (int index, float normalised)
    {
        const Row& r = rows[index];
        return r.minimum + (r.maximum - r.minimum) * normalised;
    }
}
