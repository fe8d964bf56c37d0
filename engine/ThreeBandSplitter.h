#pragma once

// Splits one channel into low, mid and high bands with two cascades of four
// one-pole low-passes (1500 Hz and 2100 Hz). With unit gains the three bands add
// up to the input delayed by three samples.
struct ThreeBandSplitter
{
    struct Bands
    {
        double low, mid, high;
    };

    double lowCoefficient;
    double lowStage[4];
    double highCoefficient;
    double highStage[4];
    double history[3]; // last three inputs, newest first
    double lowGain;
    double midGain;
    double highGain;

    // Keeps the stages away from denormal values.
    static constexpr double antiDenormal = 2.3283064370807974e-10;

    // The cascades are stable only while each coefficient lies strictly between
    // 0 and 2, that is while both crossovers lie below half the rate; as the upper
    // one nears that half, the four stages' gain there grows past what a float
    // holds. From 8 kHz, the lowest rate audio hardware runs at, the gain near
    // half the rate stays below 100.
    static bool isStableAt (double rate) { return rate >= 8000.0; }

    void reset (double rate);
    void setSampleRate (double rate);

    Bands process (double x)
    {
        lowStage[0] = ((x - lowStage[0]) * lowCoefficient + antiDenormal) + lowStage[0];
        for (int j = 1; j < 4; ++j)
            lowStage[j] = (lowStage[j - 1] - lowStage[j]) * lowCoefficient + lowStage[j];

        highStage[0] = ((x - highStage[0]) * highCoefficient + antiDenormal) + highStage[0];
        for (int j = 1; j < 4; ++j)
            highStage[j] = (highStage[j - 1] - highStage[j]) * highCoefficient + highStage[j];

        const double l = lowStage[3];
        const double h = history[2] - highStage[3];
        const double m = history[2] - (h + l);

        history[2] = history[1];
        history[1] = history[0];
        history[0] = x;

        return { l * lowGain, m * midGain, h * highGain };
    }
};
