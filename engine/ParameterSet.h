#pragma once

#include <cstdint>

// A 4-byte plain parameter value: float for the linear and squared curves,
// int32 for the integer curve.
union ParameterValue
{
    float f;
    int32_t i;

    static ParameterValue fromFloat (float v) { ParameterValue p; p.f = v; return p; }
    static ParameterValue fromInt (int32_t v) { ParameterValue p; p.i = v; return p; }
};

// The engine's parameter bank: per entry a normalised target, a normalised
// current value gliding one step per frame, and the plain values the instrument
// reads. Two index lists keep the per-frame and per-block work to the entries
// that need it. Fixed-size after creation; no locks.
struct ParameterSet
{
    enum CurveKind
    {
        linear = 0,
        integer = 1,
        squared = 2
    };

    struct Entry
    {
        ParameterValue minimum;
        ParameterValue maximum;
        float target;
        int inRampList;
        float current;
        float step;
        float rampSeconds;
        int ramping;
        ParameterValue currentPlain;
        ParameterValue targetPlain;
        int curveKind;
        const char* name;
        int inChangedList;

        void updatePlainTarget();
        void followCurrent(); // currentPlain from current, for the gliding curves
        float normalisedFromPlain (ParameterValue plain) const;
    };

    Entry* entries;
    int* changedList;
    int changedCount;
    int* rampList;
    int rampCount;
    int gliding; // 1 while an entry of the ramp list may still move at an advance
    float sampleRate;
    int count;
    ParameterValue* scratch;

    static ParameterSet* create (int count, float sampleRate);
    static void destroy (ParameterSet* set);

    void initEntry (int index, const char* name, int curveKind, float normalisedValue,
                    ParameterValue minimum, ParameterValue maximum);
    void enableRamp (int index, float seconds);
    void setNormalised (int index, float value, bool ramped);
    void markChanged (int index);
    int* takeChangedList (int& countOut);
    void clearChangedList();
    void advanceRamps();
    void setNormalisedValues (const ParameterValue* values);
    void setSampleRate (float rate);

    const ParameterValue* getNormalisedValues();
    void setRange (int index, ParameterValue minimum, ParameterValue maximum);
    void setRampTime (int index, float seconds);
};
