/*
 * Pins down the engine's envelope sample by sample: its states, its per-sample rates, its warnings
 * and its squared output. Most tests set times or a target, start the envelope with keyOn or
 * setTarget, tick it and read the state and the plain value back. Expected numbers are computed
 * for 44100 samples per second and mostly compared exactly, so a reordered calculation in the
 * envelope can fail a test. The last test runs the same settings through the STK library's own
 * class and checks that both exist separately in the process.
 */
#include "EngineTestSupport.h"
#include "LibraryAdsrPeer.h"

#include "engine/ADSR.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace
{
    class AdsrTest : public EngineTest {};

    // Ticks until the state changes (at most limit ticks); returns the ticks taken.
    int tickUntilStateLeaves (stk::ADSR& envelope, int state, int limit = 1000000)
    {
        // The tick that changes the state is counted too. An envelope already in another state
        // gives 0, and one that never leaves gives the limit instead of hanging the test.
        int n = 0;
        while (envelope.getState() == state && n < limit)
        {
            envelope.tick();
            ++n;
        }
        return n;
    }
}

TEST_F (AdsrTest, StartsIdleWithTheDefaultRates)
{
    stk::ADSR envelope;
    EXPECT_EQ (envelope.getState(), stk::ADSR::IDLE);
    EXPECT_EQ (envelope.getValue(), 0.0);
    EXPECT_EQ (envelope.getTarget(), 0.0);
    EXPECT_EQ (envelope.getAttackRate(), 0.001);
    EXPECT_EQ (envelope.getDecayRate(), 0.001);
    EXPECT_EQ (envelope.getReleaseRate(), 0.005);
    // A release time of -1 means that none was set; keyOff then keeps the release rate instead of
    // deriving one.
    EXPECT_EQ (envelope.getReleaseTime(), -1.0);
    EXPECT_EQ (envelope.getSustainLevel(), 0.5);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (envelope.tick(), 0.0);
    EXPECT_EQ (envelope.getState(), stk::ADSR::IDLE);
    EXPECT_EQ (envelope.getValue(), 0.0);
}

// Both ticks return the square of the value; the last frame keeps the plain value.
TEST_F (AdsrTest, TicksReturnTheSquareOfThePlainValue)
{
    stk::ADSR single, buffered;
    for (auto* e : { &single, &buffered })
    {
        e->setAllTimes (0.001, 0.002, 0.3, 0.001);
        e->keyOn();
    }

    // 200 frames of three channels are filled with -7, which no square can produce. Ticking into
    // channel 1 must therefore leave channels 0 and 2 at -7.
    stk::StkFrames frames (200, 3);
    for (unsigned int i = 0; i < frames.size(); ++i)
        frames[i] = -7.0;
    buffered.tick (frames, 1);

    for (unsigned int i = 0; i < frames.frames(); ++i)
    {
        const double out = single.tick();
        const double v = single.getValue();
        ASSERT_EQ (out, v * v) << "tick " << i;
        ASSERT_EQ (single.lastFrame()[0], v) << "tick " << i;
        ASSERT_EQ (frames (i, 1), out) << "tick " << i;
        ASSERT_EQ (frames (i, 0), -7.0);
        ASSERT_EQ (frames (i, 2), -7.0);
    }
    EXPECT_EQ (buffered.getValue(), single.getValue());
    EXPECT_EQ (buffered.getState(), single.getState());
}

TEST_F (AdsrTest, ValuesAboveOneAreSquaredToo)
{
    stk::ADSR envelope;
    envelope.setAttackTime (0.001);
    // No keyOn is needed: a target above the present value starts the attack by itself.
    envelope.setTarget (2.0);
    EXPECT_EQ (envelope.getState(), stk::ADSR::ATTACK);
    tickUntilStateLeaves (envelope, stk::ADSR::ATTACK);
    EXPECT_EQ (envelope.getValue(), 2.0);
    // setTarget also made 2 the sustain level, so the step after the attack stays at 2 and returns
    // 2 * 2.
    EXPECT_EQ (envelope.tick(), 4.0);
}

// An attack step that passes the target ends exactly on it and, in the same step,
// hands over to the decay toward the sustain level.
TEST_F (AdsrTest, AttackOvershootEndsOnTheTarget)
{
    stk::ADSR envelope;
    envelope.setSustainLevel (0.25);
    // The time is chosen to give a rate of about 0.3 per tick: 0.3, 0.6, 0.9, and then 1.2, which
    // must be cut back to 1.
    envelope.setAttackTime (1.0 / (0.3 * 44100.0));
    envelope.keyOn();
    EXPECT_EQ (envelope.getTarget(), 1.0);
    for (int i = 0; i < 3; ++i)
    {
        envelope.tick();
        EXPECT_EQ (envelope.getState(), stk::ADSR::ATTACK);
    }
    EXPECT_EQ (envelope.tick(), 1.0);
    EXPECT_EQ (envelope.getValue(), 1.0);
    EXPECT_EQ (envelope.getState(), stk::ADSR::DECAY);
    EXPECT_EQ (envelope.getTarget(), 0.25);
}

// An attack step that lands exactly on the target hands over to the decay in that
// same step, not one step later.
TEST_F (AdsrTest, AttackLandingExactlyOnTheTargetEndsThere)
{
    stk::ADSR envelope;
    envelope.setSustainLevel (0.25);
    // Four samples give a rate of 0.25, which a double holds exactly, so the fourth step makes 1
    // with no rounding. The three outputs before it are the squares of 0.25, 0.5 and 0.75.
    envelope.setAttackTime (4.0 / 44100.0);
    ASSERT_EQ (envelope.getAttackRate(), 0.25);
    envelope.keyOn();
    const double expected[] = { 0.0625, 0.25, 0.5625 };
    for (double out : expected)
    {
        EXPECT_EQ (envelope.tick(), out);
        EXPECT_EQ (envelope.getState(), stk::ADSR::ATTACK);
    }
    EXPECT_EQ (envelope.tick(), 1.0);
    EXPECT_EQ (envelope.getValue(), 1.0);
    EXPECT_EQ (envelope.getState(), stk::ADSR::DECAY);
    EXPECT_EQ (envelope.getTarget(), 0.25);
}

TEST_F (AdsrTest, DecayFallsToTheSustainLevelAndStays)
{
    stk::ADSR envelope;
    envelope.setAllTimes (0.0001, 0.001, 0.4, 0.01);
    envelope.keyOn();
    tickUntilStateLeaves (envelope, stk::ADSR::ATTACK);
    const int decayTicks = tickUntilStateLeaves (envelope, stk::ADSR::DECAY);
    // The fall from 1 to 0.4 is spread over 0.001 * 44100 = 44.1 samples; whole ticks can only
    // come within one of that.
    EXPECT_NEAR (decayTicks, 44.1, 1.0);
    EXPECT_EQ (envelope.getState(), stk::ADSR::SUSTAIN);
    EXPECT_EQ (envelope.getValue(), 0.4);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (envelope.tick(), 0.4 * 0.4);
}

// setTarget 0.3 on an envelope at 0: attack toward 0.3, then decay with sustain
// level 0.3, then sustain at 0.3 one step later.
TEST_F (AdsrTest, SetTargetAttacksOrDecaysTowardIt)
{
    stk::ADSR envelope;
    envelope.setTarget (0.3);
    EXPECT_EQ (envelope.getState(), stk::ADSR::ATTACK);
    EXPECT_EQ (envelope.getTarget(), 0.3);
    EXPECT_EQ (envelope.getSustainLevel(), 0.3);
    tickUntilStateLeaves (envelope, stk::ADSR::ATTACK);
    EXPECT_EQ (envelope.getState(), stk::ADSR::DECAY);
    EXPECT_EQ (envelope.getValue(), 0.3);
    // The value already equals the sustain level, so the decay has no distance to cover and ends
    // on its first step.
    envelope.tick();
    EXPECT_EQ (envelope.getState(), stk::ADSR::SUSTAIN);
    EXPECT_EQ (envelope.getValue(), 0.3);

    // Below the present value it decays; at it, the state stays.
    envelope.setTarget (0.1);
    EXPECT_EQ (envelope.getState(), stk::ADSR::DECAY);
    tickUntilStateLeaves (envelope, stk::ADSR::DECAY);
    EXPECT_EQ (envelope.getValue(), 0.1);
    envelope.setTarget (0.1);
    EXPECT_EQ (envelope.getState(), stk::ADSR::SUSTAIN);
}

// A decay whose attack ended below the sustain level climbs to it.
TEST_F (AdsrTest, DecayClimbsWhenTheAttackEndedBelowTheSustainLevel)
{
    stk::ADSR envelope;
    envelope.setTarget (0.2);         // sustain 0.2, attack toward 0.2
    tickUntilStateLeaves (envelope, stk::ADSR::ATTACK);
    envelope.setSustainLevel (0.5);   // now the level lies above the value
    envelope.setDecayTime (0.001);
    // The rate is (1 - 0.5) / 44.1, about 0.0113 per tick. It is reckoned from 1 down to the
    // level, not from the present value, yet the same step is used for climbing from 0.2.
    const double rate = envelope.getDecayRate();
    envelope.tick();
    EXPECT_EQ (envelope.getValue(), 0.2 + rate);
    tickUntilStateLeaves (envelope, stk::ADSR::DECAY);
    EXPECT_EQ (envelope.getValue(), 0.5);
    EXPECT_EQ (envelope.getState(), stk::ADSR::SUSTAIN);
}

TEST_F (AdsrTest, ReleaseReachesZeroInTheReleaseTimeFromWhereverItIs)
{
    struct Case { double releaseTime; double keyOffAt; };
    const Case cases[] = { { 0.04, 0.5 }, { 0.01, 1.0 }, { 0.1, 0.2 } };
    for (const auto& c : cases)
    {
        stk::ADSR envelope;
        // The attack time works out to a rate of 0.1 per tick, so a level of 0.5 is reached in
        // five ticks. The sustain level of 0 plays no part in the release rate, which keyOff takes
        // from the present value.
        envelope.setAllTimes (1.0 / 44100.0 / 0.1, 1.0, 0.0, c.releaseTime);
        envelope.keyOn();
        // Sums of 0.1 may fall a hair short of the level; the margin keeps that from costing
        // another tick.
        while (envelope.getValue() < c.keyOffAt - 1e-9)
            envelope.tick();
        const double value = envelope.getValue();
        envelope.keyOff();
        EXPECT_EQ (envelope.getState(), stk::ADSR::RELEASE);
        EXPECT_EQ (envelope.getTarget(), 0.0);
        // From 0.5 with 0.04 s the rate is 0.5 / 1764, so the release takes about 1764 ticks. A
        // lower start gives a smaller rate, not a shorter release.
        EXPECT_EQ (envelope.getReleaseRate(), value / (c.releaseTime * 44100.0));
        const int ticks = tickUntilStateLeaves (envelope, stk::ADSR::RELEASE);
        EXPECT_NEAR (ticks, c.releaseTime * 44100.0, 1.0) << c.releaseTime;
        EXPECT_EQ (envelope.getState(), stk::ADSR::IDLE);
        EXPECT_EQ (envelope.getValue(), 0.0);
    }
}

// Without a release time the release keeps the rate it has (0.005 per sample after
// construction); released at 0 it reaches idle on the next step.
TEST_F (AdsrTest, ReleaseWithoutReleaseTimeOrFromZero)
{
    // No times are set here, so the default rates apply: 100 ticks of 0.001 bring the value to
    // about 0.1, and the first release step takes off 0.005.
    stk::ADSR fresh;
    fresh.keyOn();
    for (int i = 0; i < 100; ++i)
        fresh.tick();
    const double value = fresh.getValue();
    fresh.keyOff();
    EXPECT_EQ (fresh.getReleaseRate(), 0.005);
    fresh.tick();
    EXPECT_EQ (fresh.getValue(), value - 0.005);

    stk::ADSR silent;
    // With a sustain level of 0 the envelope is silent while the key is still held.
    silent.setAllTimes (0.0001, 0.0001, 0.0, 0.04);
    silent.keyOn();
    tickUntilStateLeaves (silent, stk::ADSR::ATTACK);
    tickUntilStateLeaves (silent, stk::ADSR::DECAY);
    ASSERT_EQ (silent.getState(), stk::ADSR::SUSTAIN);
    ASSERT_EQ (silent.getValue(), 0.0);
    silent.keyOff();
    // A value of 0 makes the release rate 0 as well. The release must end because zero is reached,
    // since no step would ever move the value.
    EXPECT_EQ (silent.getReleaseRate(), 0.0);
    silent.tick();
    EXPECT_EQ (silent.getState(), stk::ADSR::IDLE);
}

// keyOn rises from the present value, from any state, toward 1 unless a positive
// target is already set.
TEST_F (AdsrTest, KeyOnRisesFromThePresentValue)
{
    stk::ADSR envelope;
    // The attack takes 44.1 samples, so 20 ticks reach about 0.45. The five release ticks take off
    // only a little, which leaves a value clearly above 0 to restart from.
    envelope.setAllTimes (0.001, 0.01, 0.5, 0.01);
    envelope.keyOn();
    for (int i = 0; i < 20; ++i)
        envelope.tick();
    envelope.keyOff();
    for (int i = 0; i < 5; ++i)
        envelope.tick();
    const double value = envelope.getValue();
    ASSERT_GT (value, 0.0);
    envelope.keyOn();
    EXPECT_EQ (envelope.getState(), stk::ADSR::ATTACK);
    // keyOff had set the target to 0, which is not positive, so keyOn puts it back to 1.
    EXPECT_EQ (envelope.getTarget(), 1.0);
    // keyOn itself must not move the value; a jump to 0 here would be heard as a click.
    EXPECT_EQ (envelope.getValue(), value);
    envelope.tick();
    EXPECT_EQ (envelope.getValue(), value + envelope.getAttackRate());

    stk::ADSR targeted;
    targeted.setTarget (0.3);
    targeted.keyOn();
    EXPECT_EQ (targeted.getTarget(), 0.3);
}

TEST_F (AdsrTest, TimeSettersUseTheRateAndTheSustainLevel)
{
    stk::ADSR envelope;
    // The sustain level has to be set before the decay rate is worked out: 0.75 / 8820 with the
    // new level, but 0.5 / 8820 with the default one. The release rate is likewise taken from the
    // sustain level until a keyOff replaces it.
    envelope.setAllTimes (0.1, 0.2, 0.25, 0.3);
    EXPECT_EQ (envelope.getAttackRate(), 1.0 / (0.1 * 44100.0));
    EXPECT_EQ (envelope.getSustainLevel(), 0.25);
    EXPECT_EQ (envelope.getDecayRate(), (1.0 - 0.25) / (0.2 * 44100.0)); // with the new level
    EXPECT_EQ (envelope.getReleaseRate(), 0.25 / (0.3 * 44100.0));
    EXPECT_EQ (envelope.getReleaseTime(), 0.3);

    // At a level of 1 the decay has nothing to fall through, so a rate of 0 is a valid result.
    envelope.setSustainLevel (1.0);
    envelope.setDecayTime (0.5);
    EXPECT_EQ (envelope.getDecayRate(), 0.0);
}

// An invalid setting writes its warning and leaves every field as it was.
TEST_F (AdsrTest, InvalidSettingsWarnAndKeepTheOldValues)
{
    struct Case
    {
        const char* message;
        std::function<void (stk::ADSR&)> set;
    };
    const Case cases[] = {
        { "ADSR::setAttackTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setAttackTime (0.0); } },
        { "ADSR::setAttackTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setAttackTime (-1.0); } },
        { "ADSR::setDecayTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setDecayTime (0.0); } },
        { "ADSR::setDecayTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setDecayTime (-0.5); } },
        { "ADSR::setReleaseTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setReleaseTime (0.0); } },
        { "ADSR::setReleaseTime: negative or zero times not allowed!", [] (stk::ADSR& e) { e.setReleaseTime (-2.0); } },
        { "ADSR::setSustainLevel: negative level not allowed!", [] (stk::ADSR& e) { e.setSustainLevel (-0.1); } },
        { "ADSR::setTarget: negative target not allowed!", [] (stk::ADSR& e) { e.setTarget (-0.5); } },
    };
    for (const auto& c : cases)
    {
        stk::ADSR envelope;
        envelope.setAllTimes (0.01, 0.02, 0.6, 0.03);
        envelope.keyOn();
        // 50 of the attack's 441 samples leave the envelope in mid-attack at about 0.11. A setter
        // that reset the value or the state would then show.
        for (int i = 0; i < 50; ++i)
            envelope.tick();

        // Reads the envelope through a reference, so calling it again after the setter gives the
        // current fields.
        auto fields = [&] {
            return std::make_tuple (envelope.getState(), envelope.getValue(), envelope.getTarget(),
                                    envelope.getAttackRate(), envelope.getDecayRate(), envelope.getReleaseRate(),
                                    envelope.getReleaseTime(), envelope.getSustainLevel());
        };
        const auto before = fields();

        // Capturing starts after the set-up, so the text holds only what the one setter wrote. The
        // comparison includes the newlines around the message.
        testing::internal::CaptureStderr();
        c.set (envelope);
        const std::string written = testing::internal::GetCapturedStderr();

        EXPECT_EQ (written, std::string ("\n") + c.message + "\n\n");
        EXPECT_TRUE (fields() == before) << c.message;
    }
}

TEST_F (AdsrTest, ValidSettingsWriteNothing)
{
    stk::ADSR envelope;
    testing::internal::CaptureStderr();
    envelope.setAllTimes (0.0018, 6.0, 0.0, 0.04);
    // Zero is allowed for a target and a sustain level, though not for a time.
    envelope.setTarget (0.0);
    envelope.setSustainLevel (0.0);
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "");
}

// A change of STK's rate rescales the per-sample rates, not the release time.
TEST_F (AdsrTest, RateChangeRescalesTheRates)
{
    stk::ADSR envelope;
    envelope.setAllTimes (0.01, 0.2, 0.3, 0.05);
    const double attack = envelope.getAttackRate();
    const double decay = envelope.getDecayRate();
    const double release = envelope.getReleaseRate();

    // The rate belongs to STK as a whole, and envelopes that already exist are rescaled too. An
    // attack over 0.01 s goes from 1 / 441 per tick to 1 / 960, which keeps its length in seconds.
    stk::Stk::setSampleRate (96000.0);
    EXPECT_EQ (envelope.getAttackRate(), attack * 44100.0 / 96000.0);
    EXPECT_EQ (envelope.getDecayRate(), decay * 44100.0 / 96000.0);
    EXPECT_EQ (envelope.getReleaseRate(), 44100.0 * release / 96000.0);
    EXPECT_EQ (envelope.getReleaseTime(), 0.05);

    // An envelope built afterwards computes at the new rate.
    stk::ADSR later;
    later.setAttackTime (0.01);
    EXPECT_EQ (later.getAttackRate(), 1.0 / (0.01 * 96000.0));
}

// The engine's envelope and the library's class of the same name live side by side
// in one process: ours returns the square of the value the library's returns, and
// each one's code is its own.
TEST_F (AdsrTest, OwnEnvelopeIsNotTheLibrarys)
{
    // The first two cases release in mid-decay, as 500 ticks are far fewer than the 6615 of a 0.15
    // s decay. The third reaches its sustain after about 882 of 1500 ticks. Each offTicks outlasts
    // the release (1764, 1764 and 8820 samples), so the comparison runs on into idle.
    struct Case { double attack, decay, sustain, release; int onTicks, offTicks; };
    const Case cases[] = {
        { 0.0018, 6.0, 0.0, 0.04, 2000, 2000 },
        { 0.001, 0.15, 0.1, 0.04, 500, 2000 },
        { 0.01, 0.01, 0.7, 0.2, 1500, 9000 },
    };
    for (const auto& c : cases)
    {
        const std::vector<double> library = LibraryAdsrPeer::run (c.attack, c.decay, c.sustain, c.release, c.onTicks, c.offTicks);

        stk::ADSR own;
        own.setAttackTime (c.attack);
        // The level comes before the decay time, because the decay rate is computed from it.
        own.setSustainLevel (c.sustain);
        own.setDecayTime (c.decay);
        own.setReleaseTime (c.release);
        own.keyOn();
        std::vector<double> ours;
        for (int i = 0; i < c.onTicks; ++i)
            ours.push_back (own.tick());
        own.keyOff();
        for (int i = 0; i < c.offTicks; ++i)
            ours.push_back (own.tick());

        ASSERT_EQ (ours.size(), library.size());
        int differing = 0;
        for (size_t i = 0; i < ours.size(); ++i)
        {
            ASSERT_EQ (ours[i], library[i] * library[i]) << "tick " << i;
            // A number equals its square only at 0 and 1. Requiring a difference in more than half
            // as many ticks as the key is held proves that the two outputs are really distinct and
            // not both silent.
            differing += ours[i] != library[i] ? 1 : 0;
        }
        EXPECT_GT (differing, c.onTicks / 2);
    }

    // Our keyOff is linked into this program; the library's stays in the library.
    void (stk::ADSR::*ownKeyOff)() = &stk::ADSR::keyOff;
    std::uintptr_t ownAddress = 0;
    // A member function pointer is larger than an address, so only its first part is copied. With
    // the ABI used on Linux and macOS that part is the code address, provided the method is not
    // virtual.
    std::memcpy (&ownAddress, &ownKeyOff, sizeof (ownAddress));
    const void* libraryAddress = LibraryAdsrPeer::keyOffAddress();
    // Had the two classes' equal symbol names been merged, both addresses would be the same.
    ASSERT_NE (reinterpret_cast<const void*> (ownAddress), libraryAddress);

    Dl_info own {}, library {}, program {};
    ASSERT_NE (dladdr (reinterpret_cast<const void*> (ownAddress), &own), 0);
    ASSERT_NE (dladdr (libraryAddress, &library), 0);
    // A function of this test serves as the reference for the program's own load address. dladdr
    // returns 0 when it finds no module for an address.
    ASSERT_NE (dladdr (reinterpret_cast<const void*> (&tickUntilStateLeaves), &program), 0);
    // Equal base addresses mean the same loaded module, so the engine's keyOff has to share the
    // program's base and the library's must not.
    EXPECT_EQ (own.dli_fbase, program.dli_fbase) << own.dli_fname;
    EXPECT_NE (library.dli_fbase, program.dli_fbase) << library.dli_fname;
    EXPECT_NE (std::string (library.dli_fname).find ("libstk"), std::string::npos) << library.dli_fname;
}
