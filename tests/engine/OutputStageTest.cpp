/*
 * Checks the channel's output stage, first its band splitter alone and then the whole path from
 * reverb to volume. ModelStage chains the same reverb and splitter classes with its own drive and
 * volume arithmetic, so it is a reference for that arithmetic, while the splitter is checked
 * against cascades written out by hand. Many comparisons are exact, so the order of operations and
 * the float and double conversions in the reference code are part of what is tested. The last
 * tests render whole blocks through BlockDriver instead of feeding frames in.
 */
#include "EngineTestSupport.h"

#include "engine/ChannelReverb.h"
#include "engine/RhodesChannel.h"
#include "engine/ThreeBandSplitter.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    class OutputStageTest : public EngineTest {};

    constexpr double pi = 3.141592653589793;
    // Added in the first stage of each cascade only. Results are compared bit for bit, so its
    // digits have to match the splitter's.
    constexpr double k = 2.3283064370807974e-10;

    // The rate is a whole number here, so callers state which integer a fractional rate must
    // become. At 44100, a 1500 Hz corner gives 2 sin (0.10686), about 0.2133.
    double coefficient (double cornerHz, int rate) { return std::sin ((cornerHz / rate) * pi) * 2.0; }

    // Reaches the bank so a test can move the ramps without rendering voices.
    class StageChannel : public ProbeChannel
    {
    public:
        using ProbeChannel::ProbeChannel;
        void advanceRamps() { parameters->advanceRamps(); }
    };

    // The curve is odd: 1 gives about 1.718 and -1 gives about -1.718. Its slope at 0 is 1, so
    // small signals pass almost unchanged.
    double driveCurve (double v) { return v >= 0.0 ? std::exp (v) - 1.0 : 1.0 - std::exp (-v); }

    // The output stage worked out from its description: reverb, split, drive, sum, volume.
    struct ModelStage
    {
        // Settings are floats widened to double, since (double) 0.001f is not 0.001 and the
        // difference would show in an exact comparison. The later mix call replaces 0.4 with the
        // air value, which then stays fixed for the model's life.
        explicit ModelStage (float air)
        {
            reverb.setRoomSize ((double) 0.001f);
            reverb.setEffectMix ((double) 0.4f);
            reverb.setDamping ((double) 0.99999f);
            reverb.setWidth (0.5);
            reverb.setMode (false);
            reverb.setEffectMix (air);
            split[0].reset (44100.0);
            split[1].reset (44100.0);
        }

        void process (float* frame, float volume, float dL, float dM, float dH)
        {
            // One tick takes both sides, since the reverb is stereo; after that each side has its
            // own splitter with its own memories. The wet signal is narrowed to float before the
            // split, and leaving that out would change the low bits.
            reverb.tick ((double) frame[0], (double) frame[1]);
            const float wet[2] = { (float) reverb.lastFrame()[0], (float) reverb.lastFrame()[1] };
            for (int c = 0; c < 2; ++c)
            {
                const ThreeBandSplitter::Bands b = split[c].process (wet[c]);
                double low = driveCurve (dL * b.low);
                // From 1 up, the band is divided by its drive, so small signals keep a gain of 1
                // and only the curve gets harder: at drive 2, a small x gives (exp (2x) - 1) / 2,
                // about x. Below 1 there is no division, so the drive acts as a level, and a drive
                // of 0 never divides.
                if (! (dL < 1.0f))
                    low = low / dL;
                // Only the low band is halved, whatever its drive.
                low = low * 0.5;
                double mid = driveCurve (dM * b.mid);
                if (! (dM < 1.0f))
                    mid = mid / dM;
                double high = driveCurve (dH * b.high);
                if (! (dH < 1.0f))
                    high = high / dH;
                // The bands are summed in double in this order and narrowed once; the volume
                // products are then taken in float.
                const float s = (float) ((low + mid) + high);
                frame[c] = (volume * s) * 1.7000000476837158f;
            }
        }

        ChannelReverb reverb;
        ThreeBandSplitter split[2];
    };

    // Inverts the linear mapping from 0..1 to the parameter's range, which must not be empty. Main
    // volume runs from 0 to 1.5, so a plain 1.05 becomes 0.7.
    float normalisedFor (int index, float plain)
    {
        const ParameterTable::Row& r = ParameterTable::rows[index];
        return (plain - r.minimum) / (r.maximum - r.minimum);
    }
}

//==============================================================================
TEST_F (OutputStageTest, SplitterCoefficientsFollowTheWholeRate)
{
    struct Case { double rate; int wholeRate; };
    // Fractional rates are cut, not rounded: 44100.9 has to give the coefficients of 44100.
    const Case cases[] = { { 44100.0, 44100 }, { 44100.9, 44100 }, { 48000.0, 48000 }, { 96000.5, 96000 }, { 22050.0, 22050 } };
    for (const auto& c : cases)
    {
        ThreeBandSplitter s;
        s.reset (c.rate);
        EXPECT_EQ (s.lowCoefficient, coefficient (1500.0, c.wholeRate)) << c.rate;
        EXPECT_EQ (s.highCoefficient, coefficient (2100.0, c.wholeRate)) << c.rate;
    }
    ThreeBandSplitter s;
    s.reset (44100.0);
    // Literal values catch a mistake that the helper formula and the splitter might share.
    EXPECT_NEAR (s.lowCoefficient, 0.21331, 1e-5);
    EXPECT_NEAR (s.highCoefficient, 0.29809, 1e-5);

    // The channel takes its construction rate and later rates the same way.
    ProbeChannel channel (44100.9f);
    EXPECT_EQ (channel.getSplitter (0).lowCoefficient, coefficient (1500.0, 44100));
    EXPECT_EQ (channel.getSplitter (1).highCoefficient, coefficient (2100.0, 44100));
    channel.setSampleRate (48000.7);
    EXPECT_EQ (channel.getSplitter (1).lowCoefficient, coefficient (1500.0, 48000));
}

TEST_F (OutputStageTest, SplitterResetClearsAndRateChangeKeepsTheMemories)
{
    ThreeBandSplitter s;
    s.reset (44100.0);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (s.lowStage[j] + s.highStage[j], 0.0);
    for (double h : s.history)
        EXPECT_EQ (h, 0.0);
    EXPECT_EQ (s.lowGain, 1.0);
    EXPECT_EQ (s.midGain, 1.0);
    EXPECT_EQ (s.highGain, 1.0);

    for (int j = 0; j < 100; ++j)
        s.process (std::sin (j * 0.3));
    // The copy is taken after 100 samples, when the memories are filled; with a fresh splitter,
    // keeping them and clearing them would look the same.
    const ThreeBandSplitter before = s;
    s.setSampleRate (48000.0);
    EXPECT_EQ (s.lowCoefficient, coefficient (1500.0, 48000));
    EXPECT_EQ (s.highCoefficient, coefficient (2100.0, 48000));
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ (s.lowStage[j], before.lowStage[j]);
        EXPECT_EQ (s.highStage[j], before.highStage[j]);
    }
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (s.history[j], before.history[j]);

    // Resetting a used splitter shows that the zeros come from reset() and not just from
    // construction.
    s.reset (44100.0);
    EXPECT_EQ (s.lowStage[3], 0.0);
    EXPECT_EQ (s.history[0], 0.0);
}

// With unit gains the three bands add up to the input of three samples before.
TEST_F (OutputStageTest, BandsAddUpToTheInputThreeSamplesEarlier)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        ThreeBandSplitter s;
        s.reset (rate);
        std::mt19937 random (7);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        std::vector<double> input;
        for (int j = 0; j < 2000; ++j)
        {
            input.push_back (noise (random));
            const ThreeBandSplitter::Bands b = s.process (input.back());
            // The mid band is whatever the low and high bands leave of the delayed input, so the
            // sum does not depend on the filters: at j = 5 it is input[2]. The first three sums
            // meet the zeros left by reset(). The tolerance covers rounding only.
            const double delayed = j >= 3 ? input[(size_t) j - 3] : 0.0;
            ASSERT_NEAR (b.low + b.mid + b.high, delayed, 1e-12) << j << " at " << rate;
        }
    }
}

// The low band is the input through four one-pole stages at 1500 Hz; the high band
// the input three samples before less four stages at 2100 Hz.
TEST_F (OutputStageTest, BandsFollowTheirCascades)
{
    ThreeBandSplitter s;
    s.reset (44100.0);
    const double cl = coefficient (1500.0, 44100), ch = coefficient (2100.0, 44100);
    double low[4] = {}, high[4] = {}, history[3] = {};
    for (int j = 0; j < 300; ++j)
    {
        const double x = std::cos (j * 0.05) * 0.7;
        // Stages are updated in place, so each later stage reads its predecessor's new value from
        // the same sample; using the old values would add a sample of delay per stage.
        low[0] = ((x - low[0]) * cl + k) + low[0];
        high[0] = ((x - high[0]) * ch + k) + high[0];
        for (int i = 1; i < 4; ++i)
        {
            low[i] = (low[i - 1] - low[i]) * cl + low[i];
            high[i] = (high[i - 1] - high[i]) * ch + high[i];
        }
        // The oldest entry is read before the shift, so at j = 3 it is the input of j = 0. The
        // shift then moves the oldest first; the other way round, x would overwrite the whole
        // history.
        const double h = history[2] - high[3];
        const double m = history[2] - (h + low[3]);
        history[2] = history[1];
        history[1] = history[0];
        history[0] = x;

        const ThreeBandSplitter::Bands b = s.process (x);
        ASSERT_EQ (b.low, low[3]) << j;
        ASSERT_EQ (b.mid, m) << j;
        ASSERT_EQ (b.high, h) << j;
    }
}

//==============================================================================
// The channel's output stage, frame by frame, against the model, with every one of
// its parameters moving along its ramp.
TEST_F (OutputStageTest, PostProcessingMatchesTheModel)
{
    struct Case
    {
        const char* what;
        float amplitude;
        float volume, driveLow, driveMid, driveHigh; // plain targets
    };
    // The drives lie below, at and above 1, so both branches of the division are taken, and the
    // last case takes the volume down to 0.
    const Case cases[] = {
        { "defaults, quiet", 0.01f, 1.05f, 0.3009f, 0.65f, 0.62f },
        { "all drives from 1 up", 0.5f, 1.5f, 1.0f, 1.7f, 3.0f },
        { "all drives below 1", 0.2f, 0.3f, 0.001f, 0.2f, 0.9f },
        { "loud and hard", 4.0f, 0.8f, 3.0f, 2.0f, 2.5f },
        { "silent volume", 1.0f, 0.0f, 2.0f, 0.5f, 1.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StageChannel channel;
        ModelStage model (channel.getParameterPlain (ParameterTable::air).f);

        const int indices[] = { ParameterTable::mainVolume, ParameterTable::driveLow, ParameterTable::driveMid, ParameterTable::driveHigh };
        const float plains[] = { c.volume, c.driveLow, c.driveMid, c.driveHigh };
        // The ramps last 300 of the 1500 frames, so both moving and settled values are compared.
        for (int i = 0; i < 4; ++i)
            channel.setParameterRamped (indices[i], normalisedFor (indices[i], plains[i]), 300.0 / 44100.0);

        std::mt19937 random (99);
        std::uniform_real_distribution<float> noise (-c.amplitude, c.amplitude);
        for (int j = 0; j < 1500; ++j)
        {
            // The ramps move once per frame, before the stage runs. The model reads the plain
            // values after that move, so both sides work with the same frame's values.
            channel.advanceRamps();
            float frame[2] = { noise (random), j % 200 == 0 ? c.amplitude : noise (random) };
            float expected[2] = { frame[0], frame[1] };
            channel.postProcessFrame (frame);
            model.process (expected, channel.getParameterPlain (0).f, channel.getParameterPlain (6).f,
                           channel.getParameterPlain (7).f, channel.getParameterPlain (8).f);
            ASSERT_EQ (frame[0], expected[0]) << "frame " << j;
            ASSERT_EQ (frame[1], expected[1]) << "frame " << j;
        }
    }
}

// With every drive exactly 1 and small signals, the stage gives the reverb output of
// three samples before, less half its low band, times V x 1.7; drives below 1 scale
// their bands linearly ("Drive Low" at 0.3009 gives the low band about 0.15).
TEST_F (OutputStageTest, SmallSignalsPassEachBandWithItsDrive)
{
    struct Case { float driveLow, driveMid, driveHigh; double lowGain, midGain, highGain; };
    // The expected low gain is half the drive below 1 and 0.5 from 1 up: 0.3009 gives 0.15045 and
    // 2.5 gives 0.5. Mid and high use the drive itself, capped at 1.
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, 0.5, 1.0, 1.0 },
        { 0.3009f, 0.65f, 0.62f, 0.15045, 0.65, 0.62 },
        { 2.5f, 0.2f, 3.0f, 0.5, 0.2, 1.0 },
    };
    for (const auto& c : cases)
    {
        ProbeChannel channel;
        channel.setParameterImmediate (ParameterTable::mainVolume, normalisedFor (0, 1.0f));
        channel.setParameterImmediate (ParameterTable::driveLow, normalisedFor (6, c.driveLow));
        channel.setParameterImmediate (ParameterTable::driveMid, normalisedFor (7, c.driveMid));
        channel.setParameterImmediate (ParameterTable::driveHigh, normalisedFor (8, c.driveHigh));
        const double volume = channel.getParameterPlain (0).f * 1.7000000476837158;

        // Only the model's reverb and left splitter are used, so its drive curve stays out of the
        // expected value.
        ModelStage model (channel.getParameterPlain (ParameterTable::air).f);
        std::vector<double> wet;
        std::mt19937 random (3);
        std::uniform_real_distribution<float> noise (-1e-4f, 1e-4f);
        for (int j = 0; j < 3000; ++j)
        {
            float frame[2] = { noise (random), noise (random) };
            model.reverb.tick ((double) frame[0], (double) frame[1]);
            const double w = (float) model.reverb.lastFrame()[0];
            wet.push_back (w);
            const ThreeBandSplitter::Bands b = model.split[0].process (w);
            channel.postProcessFrame (frame);

            const double expected = volume * (c.lowGain * b.low + c.midGain * b.mid + c.highGain * b.high);
            // The allowance is about 2e-7. With inputs up to 1e-4, the curve's bend, roughly half
            // the square of the driven signal, stays well below that.
            ASSERT_NEAR (frame[0], expected, 2e-3 * 1e-4 + 1e-9) << "frame " << j << " drives " << c.driveLow << " " << c.driveMid << " " << c.driveHigh;
            if (c.driveLow == 1.0f && c.driveMid == 1.0f && c.driveHigh == 1.0f && j >= 3)
            {
                // At equal drives the three bands add up to the wet signal of three samples
                // before, and halving the low band takes away half of it.
                ASSERT_NEAR (frame[0], volume * (wet[(size_t) j - 3] - 0.5 * b.low), 1e-7) << "frame " << j;
            }
        }
    }
}

// Silence settles to a constant tiny output, not to 0: the anti-denormal constant
// keeps the cascades at k / coefficient.
TEST_F (OutputStageTest, SilenceSettlesToAConstantTinyOutput)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    BlockDriver host (channel);
    for (int b = 0; b < 20; ++b)
        host.block (512);

    const double cl = coefficient (1500.0, 44100), ch = coefficient (2100.0, 44100);
    // With zero input a first stage rests where its step is zero, (0 - l) x cl + k = 0, so l = k /
    // cl, and the later stages settle to the same value. The delayed input is 0, so the high band
    // is -k / ch and the mid band is what cancels both.
    const double l = k / cl, h = -k / ch, m = k / ch - k / cl;
    const double dL = channel.getParameterPlain (6).f, dM = channel.getParameterPlain (7).f, dH = channel.getParameterPlain (8).f;
    // The bands are tiny and the default drives are below 1, so the curve is linear and nothing is
    // divided. The result is about -9e-10.
    const double expected = channel.getParameterPlain (0).f * 1.7 * (0.5 * dL * l + dM * m + dH * h);

    const float last = host.left.back();
    EXPECT_NE (last, 0.0f);
    EXPECT_LT (std::fabs (last), 1e-8f);
    EXPECT_NEAR (last, expected, std::fabs (expected) * 1e-4);
    for (size_t j = host.left.size() - 2000; j < host.left.size(); ++j)
    {
        ASSERT_EQ (host.left[j], last) << j;
        ASSERT_EQ (host.right[j], last) << j;
    }
}

// "Main Volume" is followed frame by frame along its ramp, not once per block.
TEST_F (OutputStageTest, VolumeFollowsItsRampEveryFrame)
{
    RhodesChannel steady (nullptr, nullptr, 44100.0f), gliding (nullptr, nullptr, 44100.0f);
    BlockDriver a (steady), b (gliding);
    // Both channels get the same note and play the same 512 frames, so any later difference comes
    // from the volume alone.
    for (BlockDriver* host : { &a, &b })
    {
        host->block (256, [&] { host->channel.noteOn (0, 57, 0.9f, 0, true); });
        host->block (256);
    }
    ASSERT_TRUE (sameBits (a.left, b.left));

    b.values[ParameterTable::mainVolume] = 1.0f;
    a.block (64);
    b.block (64);
    const float v0 = steady.getParameterPlain (0).f;
    // The ramp covers 64 frames, so each step is 0.3 / 64, about 0.0046875. It is worked out in
    // float from the block's length in seconds, the form in which BlockDriver hands it over.
    const float step = (1.0f - 0.7f) / ((float) (64.0 / 44100.0) * 44100.0f);
    float current = 0.7f;
    for (int j = 0; j < 64; ++j)
    {
        // The first frame already includes one step: 0.7046875, a volume of about 1.057 against
        // the steady 1.05. The last frame is set to the target itself, so rounding from 64
        // additions does not remain.
        current = j == 63 ? 1.0f : current + step;
        const float volume = 0.0f + 1.5f * current;
        const size_t at = 512 + (size_t) j;
        // Volume is a plain factor at the end of the stage, so dividing by the steady channel
        // cancels the note, the reverb and the drives and leaves the ratio of the volumes.
        ASSERT_NEAR (b.left[at] / a.left[at], volume / v0, 1e-5) << "frame " << j;
        ASSERT_NEAR (b.right[at] / a.right[at], volume / v0, 1e-5) << "frame " << j;
    }
}
