/*
 * Pins the electric-piano instrument stk::Rhodey down to exact double values rather than
 * tolerances. A reference, ModelRhodey, repeats the arithmetic on the library's sine oscillators
 * and envelopes, and the two are run side by side and compared bit for bit; other tests check the
 * getters against hand-worked numbers. A frame is a left tick followed by a right tick, because
 * the right one reuses the sample and the wobble position the left one leaves behind. The sample
 * rate is global state read when rates are computed, so it has to be set before an instrument or
 * model is built.
 */
#include "EngineTestSupport.h"

#include "engine/NoteFrequencyTable.h"
#include "engine/Rhodey.h"

#include <gtest/gtest.h>
#include <stk/SineWave.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Several tests write 44100 into their expected values without setting a rate, so they depend
    // on the global rate being 44100 when they start.
    class RhodeyTest : public EngineTest {};

    constexpr double twoPi = 6.283185307179586;

    // Stricter than ==: 0.0 and -0.0 count as different, and two NaNs with the same bits count as
    // equal.
    bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

    // Opens up the oscillator's protected read position, counted in steps of its 2048-step table,
    // so the model can place one oscillator relative to another. A stored position may lie past
    // the end of the table; the library wraps it at the next tick.
    struct LibrarySine : stk::SineWave
    {
        void setPosition (stk::StkFloat position) { time_ = position; }
        stk::StkFloat position() const { return time_; }
    };

    // The electric-piano tone worked out step by step from its description, on the
    // library's own sine oscillators: what the instrument must compute to the bit.
    struct ModelRhodey
    {
        ModelRhodey()
        {
            // Rates below are frozen from the sample rate at this moment; changing the global rate
            // later would leave the model out of tune with its own envelopes.
            const double sr = stk::Stk::sampleRate();
            table[99] = 1.0;
            // Filled downwards by repeated multiplication so that rounding builds up entry by
            // entry. Computing each entry with a power function could differ in the last bits and
            // break the exact comparisons.
            for (int i = 98; i >= 0; --i)
                table[i] = table[i + 1] * 0.933033;
            // A rate is table steps per sample: 440 Hz at 44100 gives 440 x 2048 / 44100, about
            // 20.43, and the operator with ratio 4 about 81.73. The order of the multiplications
            // is part of the expected result, since regrouping can change the rounding.
            for (int i = 0; i < 4; ++i)
                op[i].setRate ((ratios[i] * 440.0) * 2048.0 / sr);
            // Dividing the constant by the 2048 table steps gives a wobble of about 0.3 Hz.
            vib.setRate (614.4000244140625 / sr);
            vib2.setRate (614.4000244140625 / sr);
            gains[0] = table[99];
            gains[1] = table[90];
            gains[2] = table[99];
            // Only the starting value: noteOn replaces it with a gain taken from entry 37.
            gains[3] = table[67];
            const double settings[4][4] = { { 0.0018, 0.0, 6.0, 0.04 }, { 0.0018, 0.0, 6.0, 0.04 },
                                            { 0.0018, 0.0, 4.0, 0.04 }, { 0.001, 0.1, 0.15, 0.04 } };
            for (int i = 0; i < 4; ++i)
            {
                env[i].setAttackTime (settings[i][0]);
                // The sustain level has to be set before the decay and release times, because both
                // rates are derived from it: decay covers the distance from 1 to the sustain
                // level, release the distance from there to 0.
                env[i].setSustainLevel (settings[i][1]);
                env[i].setDecayTime (settings[i][2]);
                env[i].setReleaseTime (settings[i][3]);
            }
        }

        // Derives everything that depends on pitch and loudness, then restarts the operators and
        // triggers the envelopes. The wobble oscillators, the low-pass memory and the envelopes'
        // current values are left as they are, so a note started over a sounding one carries on
        // from them.
        void noteOn (double f, double a)
        {
            const double sr = stk::Stk::sampleRate();
            // One-pole low-pass coefficient for a cutoff at eight times the note's frequency. For
            // 440 Hz at 44100 it is exp(-0.5015), about 0.606, leaving an input gain of about
            // 0.394; the two sum to 1, so a constant input passes at unit gain.
            const double p = std::exp (((f * 8.0) / sr) * -twoPi);
            lowpassCoefficient = p;
            lowpassGain = 1.0 - p;
            amplitude = a;
            // Truncates toward zero: amplitude 1 gives 36, 64/127 gives 18, and -2 gives -72.
            const int g = (int) (a * 0.36000001430511475 * 100.0);
            // The frequency in kHz is deliberately held in single precision here and in the next
            // steps; keeping it in double would change the last bits of the decay and the gains.
            const float e = (float) (f / 1000.0);
            const float k = e + 1.0f;
            const float decay = (float) (sustainLength / k);
            // Higher notes die away faster: 6 / 1.44 is about 4.17 s at 440 Hz. Only the two
            // operators that are heard get this; the other two envelopes keep their constructed
            // decay.
            env[0].setDecayTime (decay);
            env[1].setDecayTime (decay);
            const double s = a / k;
            const float e3 = e * e * e;
            // At 440 Hz and amplitude 1 this is 100 / 1.0426 = 95.9, cut to 95. The cube makes the
            // index fall quickly for high notes, which thins out their modulation. For a huge
            // frequency the single-precision cube overflows to infinity and the quotient becomes
            // 0.
            int i1 = (int) ((double) (g + 64) / ((double) e3 * 0.5 + 1.0));
            // Keeps the table access in bounds: amplitude 1.5 on a low note would give about 118,
            // and amplitude -2 at 440 Hz gives -7.
            i1 = i1 < 0 ? 0 : i1 > 99 ? 99 : i1;
            gains[0] = s * table[99];
            gains[1] = s * table[i1];
            gains[2] = s * table[99];
            gains[3] = s * table[37];
            for (int i = 0; i < 4; ++i)
            {
                op[i].reset();
                op[i].setRate (ratios[i] * f * 2048.0 / sr);
            }
            // Keying on starts the attack from the envelope's present value, not from 0, which
            // avoids a jump when a note is retriggered.
            for (auto& envelope : env)
                envelope.keyOn();
        }

        void keyOff()
        {
            for (auto& envelope : env)
                envelope.keyOff();
        }

        // Computes the left sample and advances the voice by one step. Operator 1 is the modulator
        // and operator 0 the carrier; operators 2 and 3 are tuned but add nothing to the sound.
        double tick0()
        {
            // The modulator must be ticked before the carrier, since its output shifts the
            // carrier's phase within the same sample. The library applies each offset relative to
            // the previous one, so the shifts replace each other rather than pile up.
            const double m = op[1].tick() * (env[1].tick() * gains[1]) * control1;
            op[0].addPhaseOffset (m);
            // The narrowing to float, here and again on the filter output below, is part of the
            // expected result; the filter memory itself stays in double.
            const float x = (float) (env[0].tick() * ((1.0 - control2 * 0.5) * gains[0]) * op[0].tick());
            lowpassState = x * lowpassGain + lowpassCoefficient * lowpassState;
            // Loud notes are held back: amplitude 1 scales the sample by 0.6, amplitude 0.5 by
            // 0.9. The result is stored because tick1 reads it too.
            currentSample = (1.0 - amplitude * amplitude * 0.4) * (double) (float) lowpassState;
            vib2.setPosition (vib.position() + phaseOffset * 2048.0);
            const double w = vib.tick();
            // With the default depth of about 0.11 the wobble factor moves between 0.89 and 1.11
            // before the final halving.
            return (w * depth + 1.0) * currentSample * 0.5;
        }

        // Right sample of the frame whose left sample tick0 has just computed. It advances no
        // operator, envelope or filter, and takes its wobble from the position tick0 has already
        // stepped, so calling it first would reuse an older sample.
        double tick1()
        {
            vib2.setPosition (vib.position() + phaseOffset * 2048.0);
            const double w = vib2.tick();
            return (w * depth + 1.0) * currentSample * 0.5;
        }

        LibrarySine op[4], vib, vib2;
        stk::ADSR env[4];
        double ratios[4] = { 1.0, 1.0, 1.0, 4.0 };
        double gains[4] {};
        double table[100] {};
        double amplitude = 0.0, lowpassGain = 1.0, lowpassCoefficient = 0.0, lowpassState = 0.0, currentSample = 0.0;
        // The depth is 0.11 rounded to single precision and widened again, not the double nearest
        // to 0.11. The sustain length is the decay time in seconds that noteOn divides by 1 plus
        // the frequency in kHz.
        double depth = (double) 0.11f, phaseOffset = 0.0, control1 = 1.0, control2 = 1.0, sustainLength = 6.0;
    };

    // Shared level factor of the four gains, with the same single-precision step as noteOn so that
    // results can be compared with ==. For 440 Hz and amplitude 1 it is 1 / 1.44.
    double sForNote (double f, double a) { return a / ((float) (f / 1000.0) + 1.0f); }
}

// The factor 0.933033 is about -0.602 dB, so ten steps roughly halve the gain. The listed rows fix
// absolute values, while the loop ties each entry to its neighbour.
TEST_F (RhodeyTest, GainTableFallsAboutSixTenthsOfADecibelPerStep)
{
    stk::Rhodey rhodey;
    struct Row { int index; double value; };
    const Row rows[] = { { 99, 1.0 }, { 90, 0.5358867750155973 }, { 67, 0.10881885199777154 },
                         { 37, 0.013602360201178268 }, { 0, 0.0010466547118951224 } };
    for (const auto& r : rows)
        EXPECT_EQ (rhodey.getGainTableEntry (r.index), r.value) << r.index;
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ (rhodey.getGainTableEntry (i), rhodey.getGainTableEntry (i + 1) * 0.933033) << i;
}

TEST_F (RhodeyTest, ConstructionSetsTheInstrument)
{
    stk::Stk::setSampleRate (48000.0);
    stk::Rhodey rhodey;
    const double sr = 48000.0;
    const double ratios[] = { 1.0, 1.0, 1.0, 4.0 };
    // Indices and gains are checked separately because they disagree for the last operator on a
    // new instrument: its index is 37 while its gain comes from entry 67.
    const int gainIndices[] = { 99, 90, 99, 37 };
    const int gainRows[] = { 99, 90, 99, 67 };
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rhodey.getRatio (i), ratios[i]) << i;
        EXPECT_EQ (rhodey.getOperator (i).getRate(), (ratios[i] * 440.0) * 2048.0 / sr) << i;
        EXPECT_EQ (rhodey.getGainIndex (i), gainIndices[i]) << i;
        EXPECT_EQ (rhodey.getGain (i), rhodey.getGainTableEntry (gainRows[i])) << i;
        EXPECT_EQ (rhodey.getEnvelope (i).getState(), stk::ADSR::IDLE) << i;
    }
    EXPECT_EQ (rhodey.getVibrato().getRate(), 614.4000244140625 / sr);
    EXPECT_EQ (rhodey.getVibrato2().getRate(), 614.4000244140625 / sr);
    EXPECT_EQ (rhodey.getModulationDepth(), 0.10999999940395355);
    EXPECT_EQ (rhodey.getControl1(), 1.0);
    EXPECT_EQ (rhodey.getControl2(), 1.0);
    EXPECT_EQ (rhodey.getBaseFrequency(), 440.0);
    EXPECT_EQ (rhodey.getSustainLength(), 6.0);
    // Gain 1 with coefficient 0 lets the signal through unfiltered until a note sets the cutoff.
    EXPECT_EQ (rhodey.getLowpassGain(), 1.0);
    EXPECT_EQ (rhodey.getLowpassCoefficient(), 0.0);
    EXPECT_EQ (rhodey.getLowpassState(), 0.0);
    EXPECT_EQ (rhodey.getPhaseOffset(), 0.0);

    struct Envelope { double attack, sustain, decay, release; };
    const Envelope envelopes[] = { { 0.0018, 0.0, 6.0, 0.04 }, { 0.0018, 0.0, 6.0, 0.04 },
                                   { 0.0018, 0.0, 4.0, 0.04 }, { 0.001, 0.1, 0.15, 0.04 } };
    for (unsigned int i = 0; i < 4; ++i)
    {
        const stk::ADSR& e = rhodey.getEnvelope (i);
        EXPECT_EQ (e.getAttackRate(), 1.0 / (envelopes[i].attack * sr)) << i;
        EXPECT_EQ (e.getSustainLevel(), envelopes[i].sustain) << i;
        EXPECT_EQ (e.getDecayRate(), (1.0 - envelopes[i].sustain) / (envelopes[i].decay * sr)) << i;
        // Zero for the first three envelopes, whose sustain level is 0. Their release still works
        // because keyOff works out a new rate from the value reached at that moment.
        EXPECT_EQ (e.getReleaseRate(), envelopes[i].sustain / (envelopes[i].release * sr)) << i;
        EXPECT_EQ (e.getReleaseTime(), envelopes[i].release) << i;
    }
}

// The modulator's gain-table index i1 = (g + 64) / (e^3 x 0.5 + 1), g from the
// amplitude, e the frequency in kHz; amplitudes above 1 or below 0 stay inside the table.
TEST_F (RhodeyTest, NoteOnDerivesLevelsIndexAndDecay)
{
    // The i1 column is worked out by hand from the formula above, so the test doesn't merely
    // repeat the code: for 440 Hz and amplitude 64/127 it is 82 / 1.0426 = 78.65, giving 78.
    struct Case { double frequency, amplitude; int i1; };
    const Case cases[] = {
        { 440.0, 1.0, 95 },
        { NoteFrequencyTable[0], 1.0, 99 },
        { NoteFrequencyTable[60], 1.0, 99 },
        { NoteFrequencyTable[84], 1.0, 63 },
        { NoteFrequencyTable[96], 1.0, 17 },
        { NoteFrequencyTable[108], 1.0, 2 },
        { NoteFrequencyTable[127], 1.0, 0 },
        { NoteFrequencyTable[60], 64.0 / 127.0, 81 },
        { NoteFrequencyTable[48], 64.0 / 127.0, 81 },
        { 440.0, 64.0 / 127.0, 78 },
        { NoteFrequencyTable[36], 0.02, 63 },     // g = 0: even the softest note keeps some modulation
        { NoteFrequencyTable[0], 1.5, 99 },       // above the table without the clamp
        { NoteFrequencyTable[60], 2.0, 99 },
        { 0.0, 1.0, 99 },
        { 440.0, -2.0, 0 },                       // below it
        { 1.0e30, 1.0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, amplitude " << c.amplitude);
        EXPECT_EQ (stk::Rhodey::modulatorGainIndex (c.frequency, c.amplitude), c.i1);

        stk::Rhodey rhodey;
        rhodey.noteOn (c.frequency, c.amplitude);
        const double s = sForNote (c.frequency, c.amplitude);
        EXPECT_EQ (rhodey.getAmplitude(), c.amplitude);
        EXPECT_EQ (rhodey.getGain (0), s * rhodey.getGainTableEntry (99));
        EXPECT_EQ (rhodey.getGain (1), s * rhodey.getGainTableEntry (c.i1));
        EXPECT_EQ (rhodey.getGain (2), s * rhodey.getGainTableEntry (99));
        EXPECT_EQ (rhodey.getGain (3), s * rhodey.getGainTableEntry (37));
        EXPECT_EQ (rhodey.getBaseFrequency(), c.frequency);
    }
}

TEST_F (RhodeyTest, NoteOnTellingValuesAt440Hz)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (440.0, 1.0);
    const double s = 1.0 / 1.440000057220459;
    // 6 / 1.44 after rounding to single precision; the double quotient would not match exactly.
    const double d = 4.166666507720947;
    EXPECT_EQ (rhodey.getGain (0), s);
    EXPECT_EQ (rhodey.getGain (1), s * rhodey.getGainTableEntry (95));
    for (unsigned int i : { 0u, 1u })
        EXPECT_EQ (rhodey.getEnvelope (i).getDecayRate(), 1.0 / (d * 44100.0)) << i;
    EXPECT_EQ (rhodey.getEnvelope (2).getDecayRate(), 1.0 / (4.0 * 44100.0));

    const double p = std::exp (((440.0 * 8.0) / 44100.0) * -twoPi);
    EXPECT_EQ (rhodey.getLowpassCoefficient(), p);
    EXPECT_EQ (rhodey.getLowpassGain(), 1.0 - p);
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rhodey.getOperator (i).getRate(), rhodey.getRatio (i) * 440.0 * 2048.0 / 44100.0) << i;
        EXPECT_EQ (rhodey.getEnvelope (i).getState(), stk::ADSR::ATTACK) << i;
        EXPECT_EQ (rhodey.getEnvelope (i).getTarget(), 1.0) << i;
    }
}

// Everything the instrument computes, sample by sample, against the model on the
// library's oscillators: notes, key-off, and a new note on a sounding instrument.
TEST_F (RhodeyTest, TicksMatchTheModelToTheBit)
{
    // A frequency of 0 means no new note: the step just runs on, which is how the cases cover the
    // tail after a key-off.
    struct Step { double frequency, amplitude; int frames; bool keyOffAfter; };
    // A negative depth or speed leaves the instrument's default in place.
    struct Case { double stkRate; double depth; double speed; std::vector<Step> steps; };
    const Case cases[] = {
        { 44100.0, -1.0, -1.0, { { 440.0, 1.0, 3000, true }, { 0.0, 0.0, 3000, false } } },
        { 48000.0, -1.0, -1.0, { { NoteFrequencyTable[36], 0.3, 5000, false }, { NoteFrequencyTable[48], 0.9, 4000, true },
                                 { 0.0, 0.0, 2500, false } } },
        { 96000.0, 2.0, 7.0, { { NoteFrequencyTable[100], 64.0 / 127.0, 8000, true }, { NoteFrequencyTable[20], 1.0, 6000, false } } },
        { 44100.0, 0.5, 300.0, { { NoteFrequencyTable[127], 0.01, 2000, false }, { NoteFrequencyTable[0], 1.0, 2000, true } } },
    };
    for (const auto& c : cases)
    {
        // Has to come before both constructors, which compute their rates from it.
        stk::Stk::setSampleRate (c.stkRate);
        stk::Rhodey rhodey;
        ModelRhodey model;
        if (c.depth >= 0.0)
        {
            rhodey.setModulationDepth (c.depth);
            model.depth = c.depth;
        }
        if (c.speed >= 0.0)
        {
            rhodey.setModulationSpeed (c.speed);
            model.vib.setRate (c.speed * 2048.0 / c.stkRate);
            model.vib2.setRate (c.speed * 2048.0 / c.stkRate);
        }

        int frame = 0;
        for (const auto& step : c.steps)
        {
            if (step.frequency > 0.0)
            {
                rhodey.noteOn (step.frequency, step.amplitude);
                model.noteOn (step.frequency, step.amplitude);
            }
            for (int j = 0; j < step.frames; ++j, ++frame)
            {
                // Left before right in every frame, on both sides, so that the shared sample and
                // wobble position advance in the same order.
                const double left = rhodey.tick (0), expectedLeft = model.tick0();
                const double right = rhodey.tick (1), expectedRight = model.tick1();
                ASSERT_TRUE (sameBits (left, expectedLeft)) << "left, frame " << frame << " at " << c.stkRate << ": " << left << " vs " << expectedLeft;
                ASSERT_TRUE (sameBits (right, expectedRight)) << "right, frame " << frame << " at " << c.stkRate;
            }
            if (step.keyOffAfter)
            {
                rhodey.keyOff();
                model.keyOff();
            }
        }
        // Guards against an empty success: two silent outputs would also match bit for bit.
        EXPECT_NE (rhodey.getLowpassState(), 0.0);
    }
}

// Both operators start a note at table position 0, so a fresh instrument's first
// sample is exactly 0.
TEST_F (RhodeyTest, FirstSampleOfANoteIsExactlyZero)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (NoteFrequencyTable[60], 100.0 / 127.0);
    // The modulator reads 0 at position 0, so it adds no phase shift, the carrier then reads 0 as
    // well, and a new filter has no memory to add.
    EXPECT_EQ (rhodey.tick (0), 0.0);
    EXPECT_EQ (rhodey.tick (1), 0.0);
    EXPECT_NE (rhodey.tick (0), 0.0);
}

// The right channel only rescales the last left sample, which is 0 until the first left tick.
TEST_F (RhodeyTest, RightChannelBeforeAnyLeftIsSilent)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (440.0, 1.0);
    EXPECT_EQ (rhodey.tick (1), 0.0);
    EXPECT_EQ (rhodey.tick (1), 0.0);
}

// With no phase offset the right wobble still leads by one oscillator step: it reads
// the left oscillator's position after that frame's step.
TEST_F (RhodeyTest, RightWobbleLeadsByOneStep)
{
    stk::Rhodey rhodey;
    rhodey.setModulationSpeed (50.0);
    rhodey.noteOn (440.0, 1.0);
    std::vector<double> leftWobble, rightWobble;
    for (int j = 0; j < 2000; ++j)
    {
        rhodey.tick (0);
        leftWobble.push_back (rhodey.getVibrato().lastOut());
        rhodey.tick (1);
        rightWobble.push_back (rhodey.getVibrato2().lastOut());
    }
    // Stops one short because the last right value has no following left value to compare with.
    for (size_t j = 0; j + 1 < leftWobble.size(); ++j)
        ASSERT_EQ (rightWobble[j], leftWobble[j + 1]) << j;
}

// Depth 2 makes the wobble factor run from -1 to 3: inverted at the troughs, not clipped.
TEST_F (RhodeyTest, DeepWobbleInvertsTheSignal)
{
    stk::Rhodey flat, deep;
    flat.setModulationDepth (0.0);
    deep.setModulationDepth (2.0);
    for (auto* r : { &flat, &deep })
    {
        r->setModulationSpeed (200.0);
        r->noteOn (220.0, 1.0);
    }
    int inverted = 0;
    for (int j = 0; j < 3000; ++j)
    {
        const double a = flat.tick (0), b = deep.tick (0);
        flat.tick (1);
        deep.tick (1);
        const double w = deep.getVibrato().lastOut();
        // Doubling undoes the final halving without rounding error, so the flat instrument's
        // output gives back the exact sample the deep one started from.
        ASSERT_EQ (b, (w * 2.0 + 1.0) * (a * 2.0) * 0.5) << j; // a is the unmodulated sample x 0.5
        // The factor 2w + 1 turns negative below w = -0.5. Stopping at -0.6 keeps it under -0.2,
        // and the floor on the sample keeps near-silent values out of the sign check.
        if (std::fabs (a) > 1e-4 && w < -0.6)
        {
            EXPECT_LT (a * b, 0.0) << j;
            ++inverted;
        }
    }
    EXPECT_GT (inverted, 100);
}

TEST_F (RhodeyTest, SetRatioOutOfRangeWarnsAndChangesNothing)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (330.0, 0.5);
    // 4 is the first index past the last operator, so it catches an off-by-one in the range check.
    for (unsigned int bad : { 4u, 5u, 1000u })
    {
        testing::internal::CaptureStderr();
        rhodey.setRatio (bad, 3.0);
        EXPECT_EQ (testing::internal::GetCapturedStderr(),
                   "\nFM:setRatio: waveIndex parameter is greater than the number of operators!\n\n");
        const double ratios[] = { 1.0, 1.0, 1.0, 4.0 };
        for (unsigned int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (rhodey.getRatio (i), ratios[i]);
            EXPECT_EQ (rhodey.getOperator (i).getRate(), ratios[i] * 330.0 * 2048.0 / 44100.0);
        }
    }
}

TEST_F (RhodeyTest, SetRatioRetunesOneOperator)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (200.0, 0.5);
    rhodey.setRatio (2, 2.5);
    EXPECT_EQ (rhodey.getRatio (2), 2.5);
    EXPECT_EQ (rhodey.getOperator (2).getRate(), (2.5 * 200.0) * 2048.0 / 44100.0);
    // The base frequency of 200 Hz plays no part in this rate, which comes out negative, about
    // -1.39 table steps per sample.
    rhodey.setRatio (1, -30.0); // not above 0: taken as a frequency in Hz
    EXPECT_EQ (rhodey.getOperator (1).getRate(), -30.0 * 2048.0 / 44100.0);
}

TEST_F (RhodeyTest, ControlChangeMovesOnlyItsControl)
{
    struct State
    {
        double control1, control2, depth, vibratoRate, vibrato2Rate;
        double target1, sustain1, target3, sustain3;
        int state1, state3;
        // Comparing raw bytes also covers any padding, which is why snapshot clears the whole
        // struct before filling it.
        bool operator== (const State& o) const { return std::memcmp (this, &o, sizeof (State)) == 0; }
    };
    auto snapshot = [] (const stk::Rhodey& r) {
        State s;
        std::memset (&s, 0, sizeof s);
        s.control1 = r.getControl1();
        s.control2 = r.getControl2();
        s.depth = r.getModulationDepth();
        s.vibratoRate = r.getVibrato().getRate();
        s.vibrato2Rate = r.getVibrato2().getRate();
        s.target1 = r.getEnvelope (1).getTarget();
        s.sustain1 = r.getEnvelope (1).getSustainLevel();
        s.target3 = r.getEnvelope (3).getTarget();
        s.sustain3 = r.getEnvelope (3).getSustainLevel();
        s.state1 = r.getEnvelope (1).getState();
        s.state3 = r.getEnvelope (3).getState();
        return s;
    };

    // Each function edits a snapshot of an untouched instrument into the state expected
    // afterwards, so an unintended change to another recorded field fails too. Controllers 2 and 4
    // expect value / 64 (100 gives 1.5625), 1 and 128 expect value / 128 (32 gives 0.25); an empty
    // function means the number must be ignored.
    struct Case { int number; double value; void (*expect) (State&); };
    const Case cases[] = {
        { 2, 64.0, [] (State& s) { s.control1 = 1.0; } },
        { 2, 32.0, [] (State& s) { s.control1 = 0.5; } },
        { 4, 100.0, [] (State& s) { s.control2 = 1.5625; } },
        { 11, 64.0, [] (State& s) { s.vibratoRate = s.vibrato2Rate = 6.0 * 2048.0 / 44100.0; } },
        { 1, 64.0, [] (State& s) { s.depth = 0.5; } },
        { 128, 32.0, [] (State& s) {
              s.target1 = s.sustain1 = s.target3 = s.sustain3 = 0.25;
              s.state1 = s.state3 = stk::ADSR::ATTACK;
          } },
        { 64, 100.0, [] (State&) {} },
        { 0, 10.0, [] (State&) {} },
        { 3, 50.0, [] (State&) {} },
        { 127, 127.0, [] (State&) {} },
        { 129, 5.0, [] (State&) {} },
        { -1, 64.0, [] (State&) {} },
    };
    for (const auto& c : cases)
    {
        stk::Rhodey rhodey;
        State expected = snapshot (rhodey);
        c.expect (expected);
        rhodey.controlChange (c.number, c.value);
        EXPECT_TRUE (snapshot (rhodey) == expected) << "controller " << c.number << " value " << c.value;
    }
}

// A new note on a sounding instrument restarts the operators at position 0 but
// attacks from the envelopes' present values and keeps the low-pass memory.
TEST_F (RhodeyTest, NoteOnWhileSoundingRestartsOperatorsButNotEnvelopes)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (440.0, 0.8);
    for (int j = 0; j < 3000; ++j)
    {
        rhodey.tick (0);
        rhodey.tick (1);
    }
    rhodey.keyOff();
    // The release takes 0.04 s, about 1764 samples, so after 200 the carrier's envelope is falling
    // but still well above 0.
    for (int j = 0; j < 200; ++j)
        rhodey.tick (0);

    double values[4];
    for (unsigned int i = 0; i < 4; ++i)
        values[i] = rhodey.getEnvelope (i).getValue();
    const double lowpass = rhodey.getLowpassState();
    const double vibratoPosition = rhodey.getVibrato().getPosition();
    // Without a sounding envelope and a filled filter, the checks below could not tell keeping a
    // value from clearing it.
    ASSERT_GT (values[0], 0.0);
    ASSERT_NE (lowpass, 0.0);

    rhodey.noteOn (523.25, 0.4);
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rhodey.getOperator (i).getPosition(), 0.0) << i;
        EXPECT_EQ (rhodey.getOperator (i).lastOut(), 0.0) << i;
        EXPECT_EQ (rhodey.getEnvelope (i).getValue(), values[i]) << i;
        EXPECT_EQ (rhodey.getEnvelope (i).getState(), stk::ADSR::ATTACK) << i;
    }
    EXPECT_EQ (rhodey.getLowpassState(), lowpass);
    EXPECT_EQ (rhodey.getVibrato().getPosition(), vibratoPosition);
}

// A note held past its decay is silent but not finished until its key is released.
TEST_F (RhodeyTest, HeldNoteDecaysToSilenceAndEndsOnlyAfterKeyOff)
{
    stk::Rhodey rhodey;
    rhodey.noteOn (NoteFrequencyTable[100], 1.0);  // a short decay
    // The extra 200 samples cover the attack, 0.0018 s or about 80 samples, plus rounding.
    const int decayFrames = (int) (6.0 / ((float) (NoteFrequencyTable[100] / 1000.0) + 1.0f) * 44100.0) + 200;
    for (int j = 0; j < decayFrames; ++j)
        rhodey.tick (0);
    EXPECT_EQ (rhodey.getEnvelope (0).getState(), stk::ADSR::SUSTAIN);
    EXPECT_EQ (rhodey.getEnvelope (0).getValue(), 0.0);
    // Idle depends on the envelope state, not on loudness: a held note sits in sustain at level 0.
    EXPECT_FALSE (rhodey.isIdle());
    rhodey.keyOff();
    // One tick is enough here, because a release that starts from 0 ends at its first step.
    rhodey.tick (0);
    EXPECT_TRUE (rhodey.isIdle());

    stk::Rhodey released;
    released.noteOn (440.0, 1.0);
    for (int j = 0; j < 1000; ++j)
        released.tick (0);
    released.keyOff();
    int frames = 0;
    // The cap turns a release that never finishes into a failed check instead of an endless loop.
    while (! released.isIdle() && frames < 10000)
    {
        released.tick (0);
        ++frames;
    }
    // The release rate is taken from the level at key-off, so the fade lasts about 1764 samples
    // however far the note had decayed; one sample either way allows for rounding.
    EXPECT_NEAR (frames, 0.04 * 44100.0, 1.0);
}

TEST_F (RhodeyTest, BufferTickFillsOneChannelWithLeftSamples)
{
    stk::Rhodey a, b;
    a.noteOn (440.0, 0.7);
    b.noteOn (440.0, 0.7);
    stk::StkFrames frames (256, 2);
    // A marker value the instrument would not produce at this level, showing that the other
    // channel is left untouched.
    for (unsigned int i = 0; i < frames.size(); ++i)
        frames[i] = 9.0;
    a.tick (frames, 1);
    for (unsigned int j = 0; j < frames.frames(); ++j)
    {
        // The second instrument gets left ticks only, so a match shows that the buffer holds
        // consecutive left samples even though they go into channel 1.
        EXPECT_EQ (frames (j, 1), b.tick (0)) << j;
        EXPECT_EQ (frames (j, 0), 9.0) << j;
    }
}
