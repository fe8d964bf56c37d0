/*
 * Drives a bank of parameters through its life and checks the exact numbers it holds at each
 * stage. An entry is given a curve and limits, then a ramp length, then a normalised target; each
 * advance moves it by one frame, and its plain value is worked out from the normalised one through
 * the curve. Beside the values, the tests watch two lists of entry indices, one of entries that
 * can ramp and one of entries marked as changed, with a flag in each entry that mirrors its
 * membership. Each test builds its own bank, so no state passes from one to the next.
 */
#include "engine/ParameterSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // The curve kind decides which member the tests read: f for linear and squared entries, i for
    // integer ones, so limits must be built with the helper that fits the curve.
    ParameterValue pf (float v) { return ParameterValue::fromFloat (v); }
    ParameterValue pi (int v) { return ParameterValue::fromInt (v); }

    // Owns a bank for one test.
    struct Bank
    {
        Bank (int count, float rate) : set (ParameterSet::create (count, rate)) {}
        ~Bank() { ParameterSet::destroy (set); }
        // A copy would hold the same pointer, and the two destructors would destroy one set twice.
        Bank (const Bank&) = delete;
        Bank& operator= (const Bank&) = delete;

        ParameterSet* operator->() const { return set; }
        // Returns the live entry, not a snapshot: a reference taken once shows the effect of later
        // sets and advances.
        ParameterSet::Entry& entry (int i) const { return set->entries[i]; }

        // A ramp of the given number of frames at the bank's rate, as the channel sets it.
        void rampTo (int index, float value, float frames)
        {
            // The length is given in seconds and must be set before the target, because the ramped
            // set derives its step from it. At 1000 Hz, 4 frames are 0.004 s, and going from 0 to
            // 1 then takes steps of 0.25.
            set->enableRamp (index, frames / set->sampleRate);
            set->setNormalised (index, value, true);
        }

        ParameterSet* set;
    };
}

TEST (ParameterSet, CreatesAnEmptyZeroedBank)
{
    Bank bank (5, 48000.0f);
    EXPECT_EQ (bank->count, 5);
    EXPECT_EQ (bank->sampleRate, 48000.0f);
    EXPECT_EQ (bank->changedCount, 0);
    EXPECT_EQ (bank->rampCount, 0);
    for (int i = 0; i < 5; ++i)
    {
        const auto& e = bank.entry (i);
        EXPECT_EQ (e.target, 0.0f);
        EXPECT_EQ (e.current, 0.0f);
        EXPECT_EQ (e.ramping, 0);
        EXPECT_EQ (e.inRampList, 0);
        EXPECT_EQ (e.inChangedList, 0);
        EXPECT_EQ (e.currentPlain.i, 0);
    }
}

TEST (ParameterSet, InitEntrySetsValuesWithoutMarkingOrRamping)
{
    Bank bank (1, 44100.0f);
    // Target and current both start at the given value, so there is no distance left to glide. The
    // plain value is 2 + (6 - 2) * 0.25 = 3.
    bank->initEntry (0, "Gain", ParameterSet::linear, 0.25f, pf (2.0f), pf (6.0f));
    const auto& e = bank.entry (0);
    EXPECT_STREQ (e.name, "Gain");
    EXPECT_EQ (e.target, 0.25f);
    EXPECT_EQ (e.current, 0.25f);
    EXPECT_EQ (e.step, 0.0f);
    EXPECT_EQ (e.rampSeconds, 0.0f);
    EXPECT_EQ (e.ramping, 0);
    EXPECT_EQ (e.targetPlain.f, 3.0f);
    EXPECT_EQ (e.currentPlain.f, 3.0f);
    EXPECT_EQ (bank->changedCount, 0);
    EXPECT_EQ (bank->rampCount, 0);
}

// A ramp glides linearly in the normalised domain, one step per advance; it lands on
// its target, stays ramping for one more advance whose overshoot is clamped back, and
// then ends. The plain value follows the curve and never passes the target's.
TEST (ParameterSet, RampsGlideToTheTargetAndEndOneAdvanceLater)
{
    struct Case
    {
        const char* what;
        int curve;
        float minimum, maximum, from, to, frames;
        std::vector<float> current;      // after each advance
        std::vector<float> plain;        // currentPlain after each advance
        // One more than the frame count: a ramp of 4 frames reaches its target on advance 4 and
        // ends on advance 5.
        int advancesUntilEnded;          // the advance after which ramping is 0
    };
    // Steps of a quarter or a half are exact in binary, which lets the values be compared without
    // a tolerance. In the falling case 0.75 maps to 2 + 4 * 0.75 = 5; in the squared one 0.5 maps
    // to 4 * 0.5 * 0.5 = 1.
    const Case cases[] = {
        { "linear up", ParameterSet::linear, 0.0f, 1.0f, 0.0f, 1.0f, 4.0f,
          { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f }, { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f }, 5 },
        { "linear down", ParameterSet::linear, 2.0f, 6.0f, 1.0f, 0.0f, 4.0f,
          { 0.75f, 0.5f, 0.25f, 0.0f, 0.0f }, { 5.0f, 4.0f, 3.0f, 2.0f, 2.0f }, 5 },
        { "squared up", ParameterSet::squared, 0.0f, 4.0f, 0.0f, 1.0f, 2.0f,
          { 0.5f, 1.0f, 1.0f }, { 1.0f, 4.0f, 4.0f }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bank bank (1, 1000.0f);
        bank->initEntry (0, "p", c.curve, c.from, pf (c.minimum), pf (c.maximum));
        bank.rampTo (0, c.to, c.frames);
        // Goes from frames to seconds and back in single precision, so the expected step carries
        // the same rounding. Shortened to a division by the frames, it could differ in the last
        // bit for some lengths.
        EXPECT_EQ (bank.entry (0).step, (c.to - c.from) / ((c.frames / 1000.0f) * 1000.0f));
        EXPECT_EQ (bank.entry (0).ramping, 1);

        for (size_t n = 0; n < c.current.size(); ++n)
        {
            bank->advanceRamps();
            EXPECT_EQ (bank.entry (0).current, c.current[n]) << "advance " << n + 1;
            EXPECT_EQ (bank.entry (0).currentPlain.f, c.plain[n]) << "advance " << n + 1;
            EXPECT_EQ (bank.entry (0).ramping, (int) n + 1 < c.advancesUntilEnded ? 1 : 0) << "advance " << n + 1;
        }
        EXPECT_EQ (bank.entry (0).step, 0.0f);
    }
}

// Entries glide on their own schedules: one ramp ending, or one standing still,
// leaves the others gliding, and a ramp set after all had ended glides again.
TEST (ParameterSet, EachRampGlidesUntilItsOwnEnd)
{
    Bank bank (3, 1000.0f);
    for (int i = 0; i < 3; ++i)
        bank->initEntry (i, "p", ParameterSet::linear, 0.0f, pf (0.0f), pf (1.0f));
    bank.rampTo (0, 0.5f, 2.0f);
    bank.rampTo (1, 0.0f, 8.0f); // standing still
    bank.rampTo (2, 1.0f, 4.0f);

    // One row per advance, with entry 0 on the left and entry 2 on the right. Both step by 0.25
    // (0.5 over 2 frames, 1 over 4), so they move together until entry 0 stops at 0.5 in the third
    // row.
    const float expected[][2] = { { 0.25f, 0.25f }, { 0.5f, 0.5f }, { 0.5f, 0.75f }, { 0.5f, 1.0f }, { 0.5f, 1.0f } };
    for (const auto& e : expected)
    {
        bank->advanceRamps();
        EXPECT_EQ (bank.entry (0).current, e[0]);
        EXPECT_EQ (bank.entry (1).current, 0.0f);
        EXPECT_EQ (bank.entry (2).current, e[1]);
    }
    EXPECT_EQ (bank.entry (2).ramping, 0);

    // The step is taken from the value now held, 0.5, and not from where the first ramp began:
    // -0.5 over 2 frames is -0.25, so one advance gives 0.25.
    bank.rampTo (0, 0.0f, 2.0f);
    bank->advanceRamps();
    EXPECT_EQ (bank.entry (0).current, 0.25f);
    EXPECT_EQ (bank.entry (0).currentPlain.f, 0.25f);
}

// Steps that do not divide the distance evenly never carry the value past its target.
TEST (ParameterSet, RampsNeverOvershootTheirTarget)
{
    struct Case { float from, to, frames; };
    // Thirds, sevenths and decimals such as 0.1 are rounded in binary, so the added steps may land
    // slightly short of the target or slightly beyond it.
    const Case cases[] = { { 0.0f, 1.0f, 3.0f }, { 1.0f, 0.1f, 7.0f }, { 0.3f, 0.7f, 64.0f }, { 0.9f, 0.2f, 512.0f } };

    for (const auto& c : cases)
    {
        Bank bank (1, 48000.0f);
        bank->initEntry (0, "p", ParameterSet::linear, c.from, pf (0.0f), pf (10.0f));
        bank.rampTo (0, c.to, c.frames);
        const float lo = std::fmin (c.from, c.to), hi = std::fmax (c.from, c.to);
        // Two advances more than the ramp's length: rounding may leave the value short on the
        // nominal last frame, and the ramp ends only on an advance after that. A ramp of 3 frames
        // gets 5 advances.
        for (int n = 0; n < (int) c.frames + 2; ++n)
        {
            bank->advanceRamps();
            ASSERT_GE (bank.entry (0).current, lo) << c.from << " -> " << c.to << " advance " << n;
            ASSERT_LE (bank.entry (0).current, hi) << c.from << " -> " << c.to << " advance " << n;
        }
        EXPECT_EQ (bank.entry (0).ramping, 0);
        EXPECT_EQ (bank.entry (0).current, c.to);
        EXPECT_EQ (bank.entry (0).currentPlain.f, bank.entry (0).targetPlain.f);
    }
}

// A ramp ends on the advance that would pass its target, and a step of 0 never passes it. So the
// ramping flag does not mean that the value is still moving: here it is still 1 after 100 advances
// of a 16-frame ramp.
TEST (ParameterSet, RampToTheCurrentValueHasZeroStepAndNeverEnds)
{
    Bank bank (1, 44100.0f);
    bank->initEntry (0, "p", ParameterSet::linear, 0.4f, pf (0.0f), pf (1.0f));
    bank.rampTo (0, 0.4f, 16.0f);
    for (int n = 0; n < 100; ++n)
        bank->advanceRamps();
    EXPECT_EQ (bank.entry (0).step, 0.0f);
    EXPECT_EQ (bank.entry (0).current, 0.4f);
    EXPECT_EQ (bank.entry (0).ramping, 1);
}

// A ramp of no length (a block of 0 frames) reaches its target at once, with a step
// of 0 rather than an infinite or undefined one; so does a ramp of endless or
// undefined length (a block at a rate of 0), which would otherwise never move.
TEST (ParameterSet, SetWithoutRampIsAJump)
{
    struct Case { const char* what; float from; bool enableRamp; float seconds; bool ramped; };
    // A ramp of no length to the value already held would divide 0 by 0. The last case has a
    // finite length in seconds, but 1e36 * 44100 frames exceeds the largest float, about 3.4e38,
    // and becomes infinite.
    const Case cases[] = {
        { "unramped set", 0.0f, true, 0.5f, false },
        { "ramped set of an entry never given a ramp", 0.0f, false, 0.5f, true },
        { "ramp of no length", 0.0f, true, 0.0f, true },
        { "ramp of no length to the value it holds", 0.75f, true, 0.0f, true },
        { "ramp of negative length", 0.0f, true, -0.25f, true },
        { "ramp of endless length", 0.0f, true, std::numeric_limits<float>::infinity(), true },
        { "ramp of a length that is not a number", 0.0f, true, std::numeric_limits<float>::quiet_NaN(), true },
        { "ramp too long for single precision frames", 0.0f, true, 1.0e36f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bank bank (1, 44100.0f);
        bank->initEntry (0, "p", ParameterSet::linear, c.from, pf (0.0f), pf (2.0f));
        // Without this call the ramp length stays at the 0 that initEntry gave it, so a ramped set
        // has no time to glide in.
        if (c.enableRamp)
            bank->enableRamp (0, c.seconds);
        bank->setNormalised (0, 0.75f, c.ramped);
        const auto& e = bank.entry (0);
        EXPECT_EQ (e.target, 0.75f);
        EXPECT_EQ (e.current, 0.75f);
        EXPECT_EQ (e.step, 0.0f);
        EXPECT_EQ (e.ramping, 0);
        EXPECT_EQ (e.targetPlain.f, 1.5f);
        EXPECT_EQ (e.currentPlain.f, 1.5f);
        // An advance after the jump must find nothing to do, even for an entry that was given a
        // ramp length.
        bank->advanceRamps();
        EXPECT_EQ (e.current, 0.75f);
        EXPECT_EQ (e.currentPlain.f, 1.5f);
    }
}

TEST (ParameterSet, AnEntryJoinsTheRampListOnce)
{
    Bank bank (3, 44100.0f);
    for (int i = 0; i < 3; ++i)
        bank->initEntry (i, "p", ParameterSet::linear, 0.0f, pf (0.0f), pf (1.0f));
    bank->enableRamp (2, 0.1f);
    bank->enableRamp (0, 0.2f);
    // The repeated call replaces the length but keeps the entry's first place, so the list stays
    // 2, 0 and holds the order of first joining.
    bank->enableRamp (2, 0.3f);
    ASSERT_EQ (bank->rampCount, 2);
    EXPECT_EQ (bank->rampList[0], 2);
    EXPECT_EQ (bank->rampList[1], 0);
    EXPECT_EQ (bank.entry (2).rampSeconds, 0.3f);
    EXPECT_EQ (bank.entry (2).inRampList, 1);
    EXPECT_EQ (bank.entry (1).inRampList, 0);
}

// Integer parameters never glide: the plain value is the truncated target at once.
TEST (ParameterSet, IntegerEntriesTakeTheTruncatedTargetAtOnce)
{
    struct Case { int minimum, maximum; float value; bool ramped; int plain; };
    // 0.55 of the range 0 to 10 is 5.5, which truncates to 5 where rounding would give 6.
    const Case cases[] = {
        { 0, 10, 0.55f, false, 5 },
        { 0, 10, 0.55f, true, 5 },
        { -5, 5, 0.25f, true, -2 },  // -2.5 truncates toward zero
        { -5, 5, 0.25f, false, -2 },
        { 0, 10, 1.0f, true, 10 },
    };
    for (const auto& c : cases)
    {
        Bank bank (1, 100.0f);
        bank->initEntry (0, "p", ParameterSet::integer, 0.0f, pi (c.minimum), pi (c.maximum));
        bank.rampTo (0, c.value, 10.0f);
        // These cases repeat the value unramped after the ramped set, so both ways of setting must
        // arrive at the same integer.
        if (! c.ramped)
            bank->setNormalised (0, c.value, false);
        EXPECT_EQ (bank.entry (0).targetPlain.i, c.plain) << c.value;
        EXPECT_EQ (bank.entry (0).currentPlain.i, c.plain) << c.value;
        bank->advanceRamps();
        EXPECT_EQ (bank.entry (0).currentPlain.i, c.plain) << c.value;
    }
}

TEST (ParameterSet, PlainAndNormalisedMapByCurveKind)
{
    struct Case { const char* what; int curve; ParameterValue minimum, maximum; float normalised; ParameterValue plain; float back; };
    // The way back undoes the curve. For the offset square, (2 - 1) / (5 - 1) = 0.25, whose root
    // is 0.5. An integer cannot recover what truncation dropped: 0.55 became 5, and 5 / 10 is 0.5.
    const Case cases[] = {
        { "linear", ParameterSet::linear, pf (2.0f), pf (11.0f), 0.65f, pf (2.0f + 9.0f * 0.65f), 0.65f },
        { "squared", ParameterSet::squared, pf (0.0f), pf (1.0f), 0.5f, pf (0.25f), 0.5f },
        { "squared offset", ParameterSet::squared, pf (1.0f), pf (5.0f), 0.5f, pf (2.0f), 0.5f },
        { "integer", ParameterSet::integer, pi (0), pi (10), 0.55f, pi (5), 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bank bank (1, 44100.0f);
        bank->initEntry (0, "p", c.curve, c.normalised, c.minimum, c.maximum);
        EXPECT_EQ (bank.entry (0).currentPlain.i, c.plain.i) << bank.entry (0).currentPlain.f;
        // The way back divides and may take a root, so it is compared with a tolerance of a few
        // last-place units.
        EXPECT_FLOAT_EQ (bank.entry (0).normalisedFromPlain (c.plain), c.back);
    }
}

// A curve kind the bank does not know leaves the plain values alone and maps back to 0.
TEST (ParameterSet, UnknownCurveKindLeavesPlainValuesAlone)
{
    Bank bank (1, 44100.0f);
    bank->initEntry (0, "p", 7, 0.5f, pf (0.0f), pf (1.0f));
    // Plants a value that neither limit nor the mapped targets would give, so a write by the set
    // or the ramp below would show.
    bank.entry (0).currentPlain = pf (0.125f);
    bank.entry (0).targetPlain = pf (0.125f);
    bank->setNormalised (0, 0.9f, false);
    EXPECT_EQ (bank.entry (0).currentPlain.f, 0.125f);
    EXPECT_EQ (bank.entry (0).targetPlain.f, 0.125f);
    bank.rampTo (0, 0.1f, 4.0f);
    bank->advanceRamps();
    EXPECT_EQ (bank.entry (0).currentPlain.f, 0.125f);
    EXPECT_EQ (bank.entry (0).normalisedFromPlain (pf (0.5f)), 0.0f);
}

TEST (ParameterSet, ChangedListKeepsFirstMarkedOrderOnce)
{
    Bank bank (4, 44100.0f);
    for (int i = 0; i < 4; ++i)
        bank->initEntry (i, "p", ParameterSet::linear, 0.0f, pf (0.0f), pf (1.0f));

    // The repeats of 3 and 1 are dropped, which leaves 3, 1, 0.
    for (int i : { 3, 1, 3, 0, 1 })
        bank->markChanged (i);

    // Starts at a count no list can have, which proves that the call writes it.
    int count = -1;
    // The indices are read through the returned pointer after the bank's own count is back at 0,
    // and before anything is marked again.
    const int* list = bank->takeChangedList (count);
    ASSERT_EQ (count, 3);
    EXPECT_EQ (list[0], 3);
    EXPECT_EQ (list[1], 1);
    EXPECT_EQ (list[2], 0);
    EXPECT_EQ (bank->changedCount, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (bank.entry (i).inChangedList, 0) << i;

    // Once taken, entries can be marked again.
    bank->markChanged (1);
    bank->takeChangedList (count);
    EXPECT_EQ (count, 1);
    bank->takeChangedList (count);
    EXPECT_EQ (count, 0);

    bank->markChanged (2);
    bank->markChanged (0);
    bank->clearChangedList();
    EXPECT_EQ (bank->changedCount, 0);
    EXPECT_EQ (bank.entry (2).inChangedList, 0);
    // Clearing must reset the entries' flags as well as the count; with its flag still set, entry
    // 2 would pass for already listed and this mark would be lost.
    bank->markChanged (2);
    EXPECT_EQ (bank->changedCount, 1);
}

TEST (ParameterSet, SampleRateChangeEndsRampsAtTheirTargetsWithoutMarking)
{
    Bank bank (2, 44100.0f);
    bank->initEntry (0, "a", ParameterSet::linear, 0.0f, pf (0.0f), pf (4.0f));
    bank->initEntry (1, "b", ParameterSet::squared, 1.0f, pf (0.0f), pf (1.0f));
    bank.rampTo (0, 1.0f, 100.0f);
    bank.rampTo (1, 0.5f, 100.0f);
    for (int n = 0; n < 10; ++n)
        bank->advanceRamps();
    // Ten of 100 frames leave the value near 0.1, so the rate change below really does interrupt a
    // ramp.
    ASSERT_GT (bank.entry (0).current, 0.0f);
    ASSERT_LT (bank.entry (0).current, 1.0f);

    bank->setSampleRate (96000.0f);
    EXPECT_EQ (bank->sampleRate, 96000.0f);
    EXPECT_EQ (bank.entry (0).current, 1.0f);
    EXPECT_EQ (bank.entry (0).currentPlain.f, 4.0f);
    EXPECT_EQ (bank.entry (0).ramping, 0);
    EXPECT_EQ (bank.entry (1).current, 0.5f);
    EXPECT_EQ (bank.entry (1).currentPlain.f, 0.25f);
    EXPECT_EQ (bank->changedCount, 0);

    // The next ramp counts frames at the new rate.
    bank->setNormalised (0, 0.0f, true);
    // The length is kept in seconds across the rate change: 100 frames at 44100 Hz become about
    // 218 at 96000 Hz, and the step shrinks to match.
    EXPECT_EQ (bank.entry (0).step, -1.0f / (bank.entry (0).rampSeconds * 96000.0f));
}
