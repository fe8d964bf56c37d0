/*
 * Drives a TableSineWave and a LibrarySine with the same calls and compares them tick by tick, bit
 * for bit. The tests differ in how they steer the pair: by rate, frequency, phase offset, reset,
 * direct position or a changed sample rate. tickAlike advances both oscillators, so they stay in
 * step only if each setting is applied to both before it runs. The sample rate is shared by the
 * whole library and outlives the oscillators a test creates.
 */
#include "EngineTestSupport.h"

#include "engine/TableSineWave.h"

#include <gtest/gtest.h>
#include <stk/SineWave.h>

#include <cmath>
#include <cstring>
#include <vector>

// The engine's oscillator stands in for the library's for speed and to reach the
// table position; it must compute exactly what the library's computes.

namespace
{
    // The library's oscillator with its protected table position reachable.
    struct LibrarySine : stk::SineWave
    {
        void setPosition (stk::StkFloat position) { time_ = position; }
        stk::StkFloat position() const { return time_; }
    };

    class TableSineWaveTest : public EngineTest {};

    // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match; == would do neither.
    bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

    // Ticks both n times and reports the first sample that differs.
    ::testing::AssertionResult tickAlike (stk::TableSineWave& own, LibrarySine& library, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const double a = own.tick();
            const double b = library.tick();
            if (! sameBits (a, b))
                return ::testing::AssertionFailure() << "sample " << i << ": " << a << " vs " << b;
            // The position is compared too, because a drift too small to change this sample would
            // surface only in a later one.
            if (! sameBits (own.getPosition(), library.position()))
                return ::testing::AssertionFailure() << "position after sample " << i;
            if (! sameBits (own.lastOut(), library.lastOut()))
                return ::testing::AssertionFailure() << "last output after sample " << i;
        }
        return ::testing::AssertionSuccess();
    }
}

TEST_F (TableSineWaveTest, MatchesTheLibraryAtAnyRate)
{
    // Rates are table steps per tick. At -4100 one step passes the 2048-entry table more than
    // once: from 0, wrapping adds 2048 three times and gives 2044.
    const double rates[] = { 0.0, 1.0, 20.43356009070295, 0.013931972789115646, 2047.9, 2048.0, 3000.5,
                             -1.0, -17.25, -4100.0, 1e-9 };
    for (double rate : rates)
    {
        stk::TableSineWave own;
        LibrarySine library;
        own.setRate (rate);
        library.setRate (rate);
        EXPECT_TRUE (tickAlike (own, library, 5000)) << "rate " << rate;
    }
}

TEST_F (TableSineWaveTest, MatchesTheLibraryForFrequenciesAtEveryStkRate)
{
    const double stkRates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };
    const double frequencies[] = { 440.0, 0.30000001192092896, 6.0, 12543.853951416, 8.1757989156 };
    for (double stkRate : stkRates)
    {
        // Must come before setFrequency, which converts with the current rate: 440 Hz at 44100
        // gives 2048 * 440 / 44100, about 20.43 steps per tick.
        stk::Stk::setSampleRate (stkRate);
        for (double f : frequencies)
        {
            stk::TableSineWave own;
            LibrarySine library;
            own.setFrequency (f);
            library.setFrequency (f);
            EXPECT_TRUE (tickAlike (own, library, 3000)) << f << " Hz at " << stkRate;
        }
    }
}

// Phase modulation moves the position by the change of the offset since the last
// call; a reset puts the position and the output at 0 and keeps the offset.
TEST_F (TableSineWaveTest, PhaseOffsetsAndResetsMatchTheLibrary)
{
    stk::TableSineWave own;
    LibrarySine library;
    own.setRate (9.5);
    library.setRate (9.5);

    for (int i = 0; i < 4000; ++i)
    {
        // Every seventh offset jumps by -2.5. Step 0 moves the position from 0 to -2.5, so the
        // tick must wrap it to 2045.5.
        const double offset = 0.37 * std::sin (i * 0.01) + (i % 7 == 0 ? -2.5 : 0.0);
        own.addPhaseOffset (offset);
        library.addPhaseOffset (offset);
        ASSERT_TRUE (tickAlike (own, library, 1)) << "step " << i;
        // Ticking goes on after the first three resets, so an offset lost in one would shift the
        // next position.
        if (i % 1000 == 999)
        {
            own.reset();
            library.reset();
            ASSERT_EQ (own.getPosition(), 0.0);
            ASSERT_EQ (own.lastOut(), 0.0);
        }
    }
}

TEST_F (TableSineWaveTest, SetPositionReadsTheSameTableAsTheLibrary)
{
    const double positions[] = { 0.0, 0.5, 1023.999, 2047.5, 2048.0, 2048.75, 5000.25, -0.25, -3000.0 };
    for (double p : positions)
    {
        stk::TableSineWave own;
        LibrarySine library;
        own.setRate (3.3);
        library.setRate (3.3);
        own.setPosition (p);
        library.setPosition (p);
        // The position is stored unwrapped; the next tick wraps it, taking 5000.25 to 904.25.
        EXPECT_EQ (own.getPosition(), p);
        EXPECT_TRUE (tickAlike (own, library, 10)) << "position " << p;
    }
}

TEST_F (TableSineWaveTest, RateChangesRescaleLikeTheLibrary)
{
    stk::TableSineWave own;
    LibrarySine library;
    own.setFrequency (440.0);
    library.setFrequency (440.0);
    ASSERT_TRUE (tickAlike (own, library, 100));

    for (double rate : { 48000.0, 96000.0, 44100.0, 32000.0 })
    {
        // The live oscillators are rescaled without another setFrequency: going from 48000 to
        // 96000 halves the step and keeps the pitch.
        stk::Stk::setSampleRate (rate);
        EXPECT_TRUE (tickAlike (own, library, 500)) << "after the change to " << rate;
    }
}
