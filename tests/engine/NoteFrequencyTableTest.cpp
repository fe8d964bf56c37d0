/*
 * Compares all 128 table entries with the formula, then four with literals.
 */
#include "engine/NoteFrequencyTable.h"

#include <gtest/gtest.h>

#include <cmath>

// 440 x 2^((n - 69) / 12) Hz for every MIDI note, to ten decimal places.
TEST (NoteFrequencyTable, HoldsEqualTemperamentToTenDecimals)
{
    for (int n = 0; n < 128; ++n)
    {
        const long double exact = 440.0L * std::pow (2.0L, (long double) (n - 69) / 12.0L);
        // Rounding in long double comes before narrowing, so the result can be compared exactly.
        const double rounded = (double) (std::round (exact * 1e10L) / 1e10L);
        EXPECT_EQ (NoteFrequencyTable[n], rounded) << "note " << n;
    }

    struct Row { int note; double hz; };
    // These do not depend on the formula above: note 69 has exponent 0, hence 440.
    const Row rows[] = { { 0, 8.1757989156 }, { 60, 261.6255653006 }, { 69, 440.0 }, { 127, 12543.853951416 } };
    for (const auto& r : rows)
        EXPECT_EQ (NoteFrequencyTable[r.note], r.hz) << r.note;
}
