#include "ProcessorTestSupport.h"

#include "engine/SynthBase.h"
#include "processor/ParameterTable.h"

#include <stk/Stk.h>

using namespace ProcessorTestSupport;

namespace
{
    // Members are built in declaration order, so the data root is in place before the processor is
    // constructed and is destroyed after it. The blocks played in these tests hold 512 frames or
    // fewer, the size prepared for here.
    class AudioCallback : public testing::Test
    {
    protected:
        AudioCallback()
        {
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
        }

        DataRoot data { false };
        VontaAudioProcessor processor;
    };

    // A fresh instance playing the same blocks, for comparison.
    juce::AudioBuffer<float> playSilence (int numSamples, int blocks)
    {
        // Rate, block size and number of blocks must match the instance under test, or the outputs
        // cannot be compared frame by frame. One Block is played repeatedly, so the returned audio
        // is that of the last round: with 512 and 2 it covers frames 512 to 1023.
        VontaAudioProcessor p;
        p.setRateAndBufferSizeDetails (48000.0, numSamples);
        p.prepareToPlay (48000.0, numSamples);
        Block b (numSamples);
        for (int i = 0; i < blocks; ++i)
            b.play (p);
        return b.audio;
    }
}

TEST_F (AudioCallback, ExposesTheNineParametersInTableOrder)
{
    const auto& all = processor.getParameters();
    // Both sizes are asserted, so the loop below cannot index past a list that is shorter than the
    // table.
    ASSERT_EQ (processor.getParameterList().size(), ParameterTable::numParameters);
    ASSERT_EQ (all.size(), ParameterTable::numParameters);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto* p = processor.getParameterList()[i];
        const auto& row = ParameterTable::rows[i];
        // Compares pointers: an index must lead to the same object through the host's list and
        // through the processor's own.
        EXPECT_EQ (all[i], p);
        EXPECT_EQ (p->paramID, juce::String (row.name));
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getLabel(), juce::String());
        EXPECT_EQ (p->range.start, 0.0f);
        EXPECT_EQ (p->range.end, 1.0f);
        // The cast reaches getDefaultValue through the base class, where it is public.
        EXPECT_EQ (static_cast<const juce::AudioProcessorParameter*> (p)->getDefaultValue(), row.normalisedDefault);
        EXPECT_EQ (valueOf (p), row.normalisedDefault);
    }
}

TEST_F (AudioCallback, AcceptsOnlyAStereoMainOutput)
{
    using Set = juce::AudioChannelSet;
    // The input side varies among the accepted rows, so only the output decides. The last row has
    // an empty output list, which the processor must refuse without relying on a first bus being
    // there.
    struct Case { const char* what; juce::Array<Set> inputs, outputs; bool accepted; };
    const Case cases[] = {
        { "stereo out", {}, { Set::stereo() }, true },
        { "stereo out with a stereo input", { Set::stereo() }, { Set::stereo() }, true },
        { "stereo out with a mono input", { Set::mono() }, { Set::stereo() }, true },
        { "mono out", {}, { Set::mono() }, false },
        { "5.1 out", {}, { Set::create5point1() }, false },
        { "no output", { Set::stereo() }, {}, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.what;
    }

    // The flag selects the direction, false for outputs and true for inputs. The processor has no
    // input bus of its own, although it accepts layouts that offer one.
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBusCount (true), 0);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getName(), "Vonta");

    // One program with a name that stays; choosing or renaming it changes nothing.
    processor.setCurrentProgram (0);
    processor.changeProgramName (0, "Other");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (AudioCallback, AMappedControllerMovesItsParameterAndReachesTheEngineABlockLater)
{
    // The expected value is the controller value divided by 127, so 64 gives about 0.504 and 127
    // gives exactly 1.
    struct Case { int controller, value, parameter; float expected; };
    const Case cases[] = {
        { 7, 127, 0, 1.0f },
        { 7, 0, 0, 0.0f },
        { 7, 64, 0, 64.0f / 127.0f },
        { 91, 127, 5, 1.0f },   // Air, not Drive Low: the numbers are not in index order
        { 79, 10, 6, 10.0f / 127.0f },
    };
    for (const auto& c : cases)
    {
        // Rows build on each other: the first three take parameter 0 to 1, then 0, then about
        // 0.504. A row that repeated the current value would prove nothing, which the assertion
        // rules out.
        const float old = valueOf (processor.getParameterList()[c.parameter]);
        ASSERT_NE (old, c.expected) << "controller " << c.controller;
        Block block (256);
        // Status 0xB2 is a controller on the third MIDI channel, so the mapping must work away
        // from the first one too.
        block.add (3, 0xB2, (juce::uint8) c.controller, (juce::uint8) c.value).play (processor);
        EXPECT_EQ (valueOf (processor.getParameterList()[c.parameter]), c.expected) << "controller " << c.controller;
        // The values were handed over before the block's MIDI was read.
        EXPECT_EQ (processor.getEngine().getParameterSet().entries[c.parameter].target, old)
            << "controller " << c.controller;

        // The engine took the old value at this block's start; it glides to the
        // new one across the next block.
        Block next (256);
        next.play (processor);
        // (The glide's step is rounded, so it may land a frame after the block.)
        const auto& entry = processor.getEngine().getParameterSet().entries[c.parameter];
        EXPECT_EQ (entry.target, c.expected) << "controller " << c.controller;
        EXPECT_NEAR (entry.current, c.expected, 1.0e-4f) << "controller " << c.controller;
    }
}

TEST_F (AudioCallback, UnmappedControllersAndThePedalMoveNoParameter)
{
    std::vector<float> before;
    for (auto* p : processor.getParameterList())
        before.push_back (valueOf (p));

    Block block (128);
    // Controller 64 is the sustain pedal, 1 the modulation wheel and 120 all sound off, the last
    // sent on channel 16.
    block.add (0, 0xB0, 64, 127).add (1, 0xB0, 1, 100).add (2, 0xBF, 120, 5).play (processor);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_EQ (valueOf (processor.getParameterList()[i]), before[(size_t) i]) << i;

    // The pedal went to the engine all the same, one block later.
    Block next (128);
    next.play (processor);
    EXPECT_GE (processor.getEngine().getSustain(), 0.5f);
}

TEST_F (AudioCallback, ANoteSoundsOneBlockLaterAtItsOffset)
{
    // The reference is an idle instance's second block, so the test does not depend on idle output
    // being exactly zero.
    const auto silence = playSilence (512, 2);

    Block first (512);
    // The offset survives the delay: an event at frame 10 of this block takes effect at frame 10
    // of the next.
    first.add (10, 0x90, 60, 100).play (processor);
    Block second (512);
    second.play (processor);

    for (int c = 0; c < 2; ++c)
    {
        // The note's first sample is exactly 0, so output departs on the one after.
        for (int j = 0; j <= 10; ++j)
            ASSERT_EQ (second.audio.getSample (c, j), silence.getSample (c, j)) << "channel " << c << " frame " << j;
        EXPECT_NE (second.audio.getSample (c, 11), silence.getSample (c, 11)) << "channel " << c;
    }
}

TEST_F (AudioCallback, ANoteOffBeyondTheNextBlockStillEndsTheNote)
{
    Block on (512);
    on.add (0, 0x90, 60, 100).play (processor);
    Block sounding (512);
    // Offset 500 does not exist in the 256-frame block that follows, so the event has to be moved
    // to frame 255 instead of being dropped, which would leave the note hanging.
    sounding.add (500, 0x80, 60, 64).play (processor);
    Block shorter (256);
    shorter.play (processor); // the note-off lands on this block's last frame

    // Released, the voice dies away within its 40 ms release and is freed.
    for (int i = 0; i < 10; ++i)
    {
        // Ten blocks make 2560 frames, about 53 ms at 48 kHz, which is longer than the 1920 frames
        // of a 40 ms release.
        Block b (256);
        b.play (processor);
    }
    EXPECT_EQ (processor.getEngine().getNoteVoice (60), nullptr);
    EXPECT_EQ (processor.getEngine().getActiveVoice (0), nullptr);
}

TEST_F (AudioCallback, NotesFromOutsideTheCallbackPlayInTheNextBlock)
{
    // Unlike MIDI inside a block, a triggered note is picked up by the very next block, so one
    // play is enough.
    processor.triggerNoteOn (64, 0.8f);
    Block b (256);
    b.play (processor);
    ASSERT_NE (processor.getEngine().getNoteVoice (64), nullptr);
    EXPECT_TRUE (processor.getEngine().getNoteVoice (64)->isActive());

    processor.triggerNoteOff (64, 0.5f);
    Block c (256);
    c.play (processor);
    // Only 256 frames, about 5 ms, have passed since the release, so the lookup by note must let
    // go of a voice without waiting for a 40 ms fade to end.
    EXPECT_EQ (processor.getEngine().getNoteVoice (64), nullptr);
}

TEST_F (AudioCallback, BypassedBlocksAreSilentButStillDeliverTheirMidi)
{
    // Events act one block after they are added: the note and pedal-down in the second block, the
    // key release in the third and the pedal-up in the fourth. The first two blocks are bypassed.
    Block on (256);
    on.add (0, 0x90, 60, 100).add (1, 0xB0, 64, 127).play (processor, true);
    Block bypassed (256);
    bypassed.add (5, 0x80, 60, 0).play (processor, true);
    EXPECT_EQ (bypassed.audio.getMagnitude (0, 256), 0.0f);
    // Taken before the next audible block, this shows that a bypassed block adds nothing to the
    // peak even while a note is starting.
    EXPECT_EQ (processor.takeOutputPeakLeft(), 0.0f);

    // The note started and the pedal went down while bypassed; the key was
    // released, so the pedal alone holds the voice.
    Block after (256);
    after.add (0, 0xB0, 64, 0).play (processor);
    EXPECT_GT (after.audio.getMagnitude (0, 256), 1.0e-4f);
    Block pedalUp (256);
    pedalUp.play (processor);
    EXPECT_LT (processor.getEngine().getSustain(), 0.5f);
    EXPECT_EQ (processor.getEngine().getActiveVoice (0), nullptr);
}

TEST_F (AudioCallback, PeaksAreTheLargestOutputSinceTheyWereLastTaken)
{
    Block on (512);
    on.add (0, 0x90, 48, 127).add (0, 0x90, 67, 127).play (processor);
    Block loud (512);
    loud.play (processor);

    // Taking a peak returns it and sets it back to 0. Each side has its own, so reading the left
    // one first leaves the right one intact.
    const float left = processor.takeOutputPeakLeft();
    const float right = processor.takeOutputPeakRight();
    // Both blocks count, since no peak was taken between them, even though the notes only begin to
    // sound in the second.
    EXPECT_FLOAT_EQ (left, std::max (on.audio.getMagnitude (0, 0, 512), loud.audio.getMagnitude (0, 0, 512)));
    EXPECT_FLOAT_EQ (right, std::max (on.audio.getMagnitude (1, 0, 512), loud.audio.getMagnitude (1, 0, 512)));
    EXPECT_EQ (processor.takeOutputPeakLeft(), 0.0f);
    EXPECT_EQ (processor.takeOutputPeakRight(), 0.0f);
}

TEST_F (AudioCallback, AOneChannelBufferGetsTheLeftChannelAndBothPeaksFollowIt)
{
    // The second argument gives the buffer one channel, while the processor still has its stereo
    // output bus, so the callback must not write to a second channel.
    Block on (512, 1);
    on.add (0, 0x90, 60, 127).play (processor);
    Block mono (512, 1);
    mono.play (processor);

    EXPECT_GT (mono.audio.getMagnitude (0, 0, 512), 1.0e-3f);
    const float left = processor.takeOutputPeakLeft();
    EXPECT_EQ (processor.takeOutputPeakRight(), left);
}

// The engine keeps its last usable rate when the host prepares at one it cannot
// run at; a host value must then still glide across exactly one block at the
// engine's rate, and never stand still (a rate of 0 made the glide endless).
namespace
{
    // One instance from construction: prepared at `before` (unless 0), then at
    // `rate`; a move of Main Volume and a note in one block, the note sounding in
    // the next. Each run starts from STK's own rate, which the reverb's delay
    // lengths depend on at construction and which every instance shares.
    struct RateRun
    {
        static constexpr int frames = 256;
        static constexpr float volume = 0.25f;

        RateRun (double before, double rate)
        {
            stk::Stk::setSampleRate (44100.0);
            VontaAudioProcessor p;
            const auto prepare = [&p] (double r)
            {
                p.setRateAndBufferSizeDetails (r, frames);
                p.prepareToPlay (r, frames);
            };
            if (before > 0.0)
                prepare (before);
            prepare (rate);
            engineRate = p.getEngine().getSampleRate();

            p.getParameterList()[0]->setValueNotifyingHost (volume);
            Block first (frames);
            first.add (0, 0x90, 60, 127).play (p);
            afterOneBlock = p.getEngine().getParameterSet().entries[0];
            Block next (frames);
            next.play (p);
            second = next.audio;
            stk::Stk::setSampleRate (44100.0);
        }

        double engineRate = 0.0;
        ParameterSet::Entry afterOneBlock {};
        juce::AudioBuffer<float> second;
    };
}

TEST (AudioCallbackRates, AHostValueGlidesOverOneBlockAtTheRateTheEngineRunsAt)
{
    struct Case { const char* what; double before; double hostRate; double engineRate; };
    const Case cases[] = {
        { "8 kHz after 48 kHz", 48000.0, 8000.0, 8000.0 },
        { "4 kHz after 48 kHz", 48000.0, 4000.0, 48000.0 },
        { "1 Hz after 48 kHz", 48000.0, 1.0, 48000.0 },
        { "0 Hz after 48 kHz", 48000.0, 0.0, 48000.0 },
        { "8 kHz, fresh", 0.0, 8000.0, 8000.0 },
        { "4 kHz, fresh", 0.0, 4000.0, 44100.0 },
        { "1 Hz, fresh", 0.0, 1.0, 44100.0 },
        { "0 Hz, fresh", 0.0, 0.0, 44100.0 },
    };
    DataRoot data { false };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const RateRun host (c.before, c.hostRate);
        const RateRun reference (c.before, c.engineRate);
        EXPECT_EQ (host.engineRate, c.engineRate);

        const auto& entry = host.afterOneBlock;
        EXPECT_EQ (entry.target, RateRun::volume);
        EXPECT_EQ (entry.current, reference.afterOneBlock.current);
        EXPECT_EQ (entry.currentPlain.f, reference.afterOneBlock.currentPlain.f);
        EXPECT_EQ (entry.ramping, reference.afterOneBlock.ramping);
        EXPECT_NEAR (entry.current, RateRun::volume, 1.0e-4f);

        bool sameAndFinite = true;
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < RateRun::frames; ++j)
            {
                const float s = host.second.getSample (ch, j);
                sameAndFinite = sameAndFinite && std::isfinite (s) && s == reference.second.getSample (ch, j);
            }
        EXPECT_TRUE (sameAndFinite);
        EXPECT_GT (host.second.getMagnitude (0, RateRun::frames), 1.0e-4f);
    }
}
