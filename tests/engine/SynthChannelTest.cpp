#include "EngineTestSupport.h"

#include "engine/SynthBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// The framework driven through small fake voices and a fake channel whose note
// handling mirrors the product's: a note-on starts the voice the framework picks
// unless it is already active, a note-off stops what releaseNote returns, a sustain
// event sets the pedal.

namespace
{
    ParameterValue pf (float v) { return ParameterValue::fromFloat (v); }
    ParameterValue pi (int v) { return ParameterValue::fromInt (v); }

    struct LockCounter
    {
        int depth = 0;
        int enters = 0;
        int unbalanced = 0;

        static void callback (bool enter, void* userData)
        {
            auto& l = *static_cast<LockCounter*> (userData);
            if (enter)
            {
                ++l.depth;
                ++l.enters;
            }
            else if (--l.depth < 0)
                ++l.unbalanced;
        }
    };

    class FakeVoice final : public SynthBase::Voice
    {
    public:
        explicit FakeVoice (int voiceId) : id (voiceId) {}

        void storeValue (int which, float value) override { setValue (which, value); }
        void setValue (int which, float value) override
        {
            if (which == 0)
                frequency = value;
            else if (which == 1)
                velocity = value;
        }
        float getValue (int which) override { return which == 0 ? frequency : which == 1 ? velocity : 0.0f; }
        bool isSustained() override { return owner->getSustain() >= 0.5f; }
        void start() override { active = true; ++starts; }
        void stop() override { active = false; ++stops; }
        bool isActive() override { return active; }

        // Writes a sample that names the voice; finishes once released when asked to.
        bool render (int numChannels, float* frame) override
        {
            ++renders;
            channelsAsked = numChannels;
            for (int c = 0; c < numChannels; ++c)
                frame[c] = (float) (id + 1) * (c == 0 ? 1.0f : -1.0f);
            return finishWhenReleased && ! active;
        }

        int id;
        bool active = false;
        bool finishWhenReleased = false;
        int starts = 0, stops = 0, renders = 0, channelsAsked = 0;
        float frequency = 0.0f, velocity = 0.0f;
    };

    struct MidiCall
    {
        char kind; // 'n' note on, 'f' note off, 'c' controller, 'p' pitch bend
        int midiChannel;
        int number;
        float value;
        int position;
        bool alreadyLocked;
    };

    struct Dispatched
    {
        int frame;
        EngineEvent event;
    };

    class FakeChannel final : public SynthBase::Channel
    {
    public:
        explicit FakeChannel (int numVoices = 32, double rate = 44100.0, bool mono = false)
            : monophonic (mono)
        {
            lockCallback = &LockCounter::callback;
            lockUserData = &lockCounter;
            sampleRate = rate;
            std::vector<SynthBase::Voice*> list;
            for (int i = 0; i < numVoices; ++i)
            {
                auto* v = new FakeVoice (i);
                v->owner = this;
                list.push_back (v);
                voices.push_back (v);
            }
            initialise (list);
        }

        bool isMonophonic() override { return monophonic; }

        void noteOn (int midiChannel, int note, float velocity, int position, bool alreadyLocked) override
        {
            calls.push_back ({ 'n', midiChannel, note, velocity, position, alreadyLocked });
            enqueueEvent ({ noteOnEvent, position, note, 0.0, velocity }, alreadyLocked);
        }
        void noteOff (int midiChannel, int note, float velocity, int position, bool alreadyLocked) override
        {
            calls.push_back ({ 'f', midiChannel, note, velocity, position, alreadyLocked });
            enqueueEvent ({ noteOffEvent, position, note, 0.0, velocity }, alreadyLocked);
        }
        void pitchBend (int midiChannel, float value, int position, bool alreadyLocked) override
        {
            calls.push_back ({ 'p', midiChannel, 0, value, position, alreadyLocked });
        }
        void controlChange (int midiChannel, int controller, float value, int position, bool alreadyLocked) override
        {
            calls.push_back ({ 'c', midiChannel, controller, value, position, alreadyLocked });
            if (controller == 64)
                postEvent ({ sustainEvent, position, 0, value, 0.0 });
        }

        int getNumParameters() override { return 3; }
        ParameterInfo getParameterInfo (int index) override
        {
            static const ParameterInfo infos[] = {
                { "linear", ParameterSet::linear, 0.25f, pf (2.0f), pf (6.0f) },
                { "integer", ParameterSet::integer, 0.5f, pi (0), pi (10) },
                { "squared", ParameterSet::squared, 0.5f, pf (0.0f), pf (1.0f) },
            };
            return infos[index];
        }
        void parameterChanged (int index, ParameterValue plain) override { announced.push_back ({ index, plain }); }

        void handleEvent (const EngineEvent& e) override
        {
            dispatched.push_back ({ frameNow, e });
            if (e.type == noteOnEvent)
            {
                SynthBase::Voice* v = voiceForNote (e.note);
                if (v != nullptr && ! v->isActive())
                {
                    v->setValue (1, (float) e.velocity);
                    v->start();
                }
            }
            else if (e.type == noteOffEvent)
            {
                if (SynthBase::Voice* v = releaseNote (e.note))
                    v->stop();
            }
            else if (e.type == sustainEvent)
                setSustain ((float) e.frequencyOrValue);
        }

        // One block: start it, then n frames, keeping what each frame summed.
        void block (int n)
        {
            beginBlock (0, n);
            for (int j = 0; j < n; ++j)
                frame (j);
        }
        void frame (int j)
        {
            float out[2] = { 0.0f, 0.0f };
            frameNow = j;
            renderFrame (j, out);
            left.push_back (out[0]);
            right.push_back (out[1]);
        }

        // Queues a note-on and plays it in a one-frame block of its own.
        void press (int note, int position = 0)
        {
            noteOn (0, note, 0.5f, position, false);
            block (std::max (1, position + 1));
        }
        void releaseKey (int note)
        {
            noteOff (0, note, 0.5f, 0, false);
            block (1);
        }
        void pedal (float value)
        {
            controlChange (0, 64, value, 0, true);
            block (1);
        }

        FakeVoice* voiceOf (int note) const { return static_cast<FakeVoice*> (getNoteVoice (note)); }
        FakeVoice* freeHead() const { return static_cast<FakeVoice*> (voicePool.freeHead); }
        std::vector<int> usedIds() const
        {
            std::vector<int> ids;
            for (auto* v = voicePool.usedHead; v != nullptr; v = v->next)
                ids.push_back (static_cast<FakeVoice*> (v)->id);
            return ids;
        }
        ParameterSet& bank() { return *parameters; }

        struct Announcement { int index; ParameterValue plain; };

        bool monophonic;
        LockCounter lockCounter;
        std::vector<FakeVoice*> voices;
        std::vector<MidiCall> calls;
        std::vector<Dispatched> dispatched;
        std::vector<Announcement> announced;
        std::vector<float> left, right;
        int frameNow = -1;
    };

    class SynthChannelTest : public EngineTest {};
}

//==============================================================================
TEST_F (SynthChannelTest, VoicesAreAllocatedFromTheLastAddedDown)
{
    FakeChannel ch;
    ch.press (60);
    ch.press (62);
    ASSERT_NE (ch.voiceOf (60), nullptr);
    ASSERT_NE (ch.voiceOf (62), nullptr);
    EXPECT_EQ (ch.voiceOf (60)->id, 31);
    EXPECT_EQ (ch.voiceOf (62)->id, 30);
    EXPECT_EQ (ch.usedIds(), (std::vector<int> { 30, 31 })); // most recent first
    EXPECT_EQ (ch.freeHead()->id, 29);
    EXPECT_EQ (ch.voiceOf (60)->note, 60);

    // The n-th active voice counts from the used list's head.
    EXPECT_EQ (ch.getActiveVoice (0), ch.voiceOf (62));
    EXPECT_EQ (ch.getActiveVoice (1), ch.voiceOf (60));
    EXPECT_EQ (ch.getActiveVoice (2), nullptr);
    ch.releaseKey (62);
    EXPECT_EQ (ch.getActiveVoice (0), ch.voiceOf (60));
}

TEST_F (SynthChannelTest, OnlyUsedVoicesRenderAndTheirFramesAreSummed)
{
    FakeChannel ch;
    ch.press (60);
    ch.press (64);
    ch.left.clear();
    ch.right.clear();
    ch.block (3);
    EXPECT_EQ (ch.voices[31]->channelsAsked, 2);
    EXPECT_EQ (ch.voices[29]->renders, 0);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (ch.left[(size_t) j], 32.0f + 31.0f);
        EXPECT_EQ (ch.right[(size_t) j], -(32.0f + 31.0f));
    }
}

TEST_F (SynthChannelTest, QueueHolds4096EventsAndDropsTheRest)
{
    FakeChannel ch;
    for (int i = 0; i < 4097; ++i)
        ch.enqueueEvent ({ noteOffEvent, 0, i % 128, 0.0, (double) i }, true);
    EXPECT_EQ (ch.getQueuedEventCount(), 4096);

    ch.block (1);
    ASSERT_EQ (ch.dispatched.size(), 4096u);
    for (size_t i = 0; i < ch.dispatched.size(); ++i)
        ASSERT_EQ (ch.dispatched[i].event.velocity, (double) i);
    EXPECT_EQ (ch.getQueuedEventCount(), 0);

    // The queue takes events again after the block start emptied it.
    ch.enqueueEvent ({ noteOffEvent, 0, 1, 0.0, 0.0 }, true);
    EXPECT_EQ (ch.getQueuedEventCount(), 1);
}

// Events are dispatched by position; those that share a position keep the order
// they were queued in, however many there are and however they arrive.
TEST_F (SynthChannelTest, DispatchIsByPositionAndStableWithinAPosition)
{
    std::vector<std::vector<int>> orders = {
        { 0, 0, 0 },
        { 5, 3, 5, 1, 3, 5, 0, 1 },
        { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
        { 2, 2, 1, 1, 0, 0, 2, 1, 0 },
    };
    std::mt19937 random (1234);
    for (int count : { 33, 1000, 4096 })
    {
        std::vector<int> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back ((int) (random() % 64));
        orders.push_back (positions);
    }

    for (const auto& positions : orders)
    {
        FakeChannel ch;
        for (size_t i = 0; i < positions.size(); ++i)
            ch.enqueueEvent ({ noteOffEvent, positions[i], 1, 0.0, (double) i }, true);

        std::vector<size_t> expected (positions.size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        std::stable_sort (expected.begin(), expected.end(), [&] (size_t a, size_t b) { return positions[a] < positions[b]; });

        ch.block (64);
        ASSERT_EQ (ch.dispatched.size(), positions.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ (ch.dispatched[i].event.velocity, (double) expected[i]) << "event " << i << " of " << positions.size();
            ASSERT_EQ (ch.dispatched[i].frame, positions[expected[i]]);
        }
    }
}

TEST_F (SynthChannelTest, ComparatorOrdersBySamplePositionAlone)
{
    const EngineEvent a { noteOnEvent, 3, 60, 1.0, 1.0 };
    const EngineEvent b { noteOffEvent, 7, 10, 2.0, 0.0 };
    const EngineEvent c { sustainEvent, 3, 0, 0.0, 0.5 };
    EXPECT_EQ (SynthBase::Channel::compareEventsBySamplePosition (a, b), -1);
    EXPECT_EQ (SynthBase::Channel::compareEventsBySamplePosition (b, a), 1);
    EXPECT_EQ (SynthBase::Channel::compareEventsBySamplePosition (a, c), 0);
}

// An event that lies outside the block would never be reached; it takes effect at
// the block's last frame (below 0: its first) and everything sorted after it still
// plays.
TEST_F (SynthChannelTest, EventsOutsideTheBlockTakeEffectAtItsNearestFrame)
{
    struct Case { int blockLength; std::vector<int> positions; std::vector<int> frames; };
    const Case cases[] = {
        { 512, { 700, 3, -5, 511, 512, 0, 100000 }, { 0, 0, 3, 511, 511, 511, 511 } },
        { 256, { 500 }, { 255 } },
        { 1, { 0, 1, -1 }, { 0, 0, 0 } },
        { 64, { 64, 10, 63 }, { 10, 63, 63 } },
    };
    for (const auto& c : cases)
    {
        FakeChannel ch;
        for (int p : c.positions)
            ch.enqueueEvent ({ noteOffEvent, p, 1, 0.0, (double) p }, true);
        ch.block (c.blockLength);
        ASSERT_EQ (ch.dispatched.size(), c.frames.size()) << "block of " << c.blockLength;
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ (ch.dispatched[i].frame, c.frames[i]) << "block of " << c.blockLength << ", event " << i;
    }
}

// The product's case: a note-off at offset 500 of a 512-frame block reaches a
// 256-frame block and must still end the note.
TEST_F (SynthChannelTest, NoteOffBeyondAShorterBlockStillEndsTheNote)
{
    FakeChannel ch;
    ch.press (60);
    ASSERT_TRUE (ch.voiceOf (60)->active);
    FakeVoice* v = ch.voiceOf (60);

    ch.beginBlock (0, 512);
    ch.noteOff (0, 60, 0.5f, 500, true);
    for (int j = 0; j < 512; ++j)
        ch.frame (j);
    EXPECT_TRUE (v->active);

    ch.block (256);
    EXPECT_FALSE (v->active);
    EXPECT_EQ (ch.voiceOf (60), nullptr);
    ASSERT_FALSE (ch.dispatched.empty());
    EXPECT_EQ (ch.dispatched.back().frame, 255);
}

TEST_F (SynthChannelTest, PedalUpBeyondTheBlockStillReleases)
{
    FakeChannel ch;
    ch.pedal (1.0f);
    ch.press (60);
    ch.releaseKey (60);
    FakeVoice* v = ch.voices[31];
    ASSERT_TRUE (v->active);

    ch.beginBlock (0, 128);
    ch.controlChange (0, 64, 0.0f, 4000, true);
    for (int j = 0; j < 128; ++j)
        ch.frame (j);
    ch.block (32);
    EXPECT_EQ (ch.getSustain(), 0.0f);
    EXPECT_FALSE (v->active);
}

TEST_F (SynthChannelTest, ZeroFrameBlockKeepsTheQueueForTheNextBlock)
{
    FakeChannel ch;
    ch.noteOn (0, 60, 0.5f, 7, false);
    ch.noteOn (0, 62, 0.5f, 2, false);
    ch.beginBlock (0, 0);
    EXPECT_EQ (ch.getQueuedEventCount(), 2);
    ch.beginBlock (0, 0);
    EXPECT_EQ (ch.getQueuedEventCount(), 2);
    EXPECT_TRUE (ch.dispatched.empty());

    ch.block (16);
    ASSERT_EQ (ch.dispatched.size(), 2u);
    EXPECT_EQ (ch.dispatched[0].frame, 2);
    EXPECT_EQ (ch.dispatched[1].frame, 7);

    // A 0-frame block after a played block dispatches nothing again.
    ch.beginBlock (0, 0);
    ch.block (16);
    EXPECT_EQ (ch.dispatched.size(), 2u);
}

// A block's events are those queued before its start: MIDI passed during a block
// sounds one block later at the same offset.
TEST_F (SynthChannelTest, EventsQueuedDuringABlockPlayInTheNextOne)
{
    FakeChannel ch;
    ch.beginBlock (0, 32);
    ch.noteOn (0, 60, 0.5f, 10, true);
    for (int j = 0; j < 32; ++j)
        ch.frame (j);
    EXPECT_TRUE (ch.dispatched.empty());
    EXPECT_EQ (ch.voiceOf (60), nullptr);

    ch.block (32);
    ASSERT_EQ (ch.dispatched.size(), 1u);
    EXPECT_EQ (ch.dispatched[0].frame, 10);
    EXPECT_TRUE (ch.voiceOf (60)->active);
}

// A note-off and a note-on of one key at one offset play in the order they came:
// the note sounds again, not silenced. The other order leaves it ended.
TEST_F (SynthChannelTest, SameOffsetNoteOffThenNoteOnRetriggers)
{
    for (bool offFirst : { true, false })
    {
        FakeChannel ch;
        ch.press (60);
        FakeVoice* first = ch.voiceOf (60);
        if (offFirst)
        {
            ch.noteOff (0, 60, 0.5f, 10, false);
            ch.noteOn (0, 60, 0.5f, 10, false);
        }
        else
        {
            ch.noteOn (0, 60, 0.5f, 10, false);
            ch.noteOff (0, 60, 0.5f, 10, false);
        }
        ch.block (32);
        EXPECT_FALSE (first->active) << "note-off first: " << offFirst;
        EXPECT_EQ (first->starts, 1) << "note-off first: " << offFirst;
        FakeVoice* now = ch.voiceOf (60);
        if (offFirst)
        {
            ASSERT_NE (now, nullptr);
            EXPECT_TRUE (now->active);
            EXPECT_EQ (now->starts, 1);
        }
        else
            EXPECT_EQ (now, nullptr);
    }
}

TEST_F (SynthChannelTest, NoteOnOfAHeldNoteReturnsItsVoice)
{
    FakeChannel ch;
    ch.press (60);
    FakeVoice* v = ch.voiceOf (60);
    EXPECT_EQ (ch.voiceForNote (60), v);
    ch.press (60);
    EXPECT_EQ (v->starts, 1);
    EXPECT_EQ (ch.usedIds().size(), 1u);
}

// With every voice in use a note steals: the released voice allocated longest ago,
// else the voice allocated longest ago, which hands its old note over.
TEST_F (SynthChannelTest, StealingTakesTheOldestReleasedElseTheOldestVoice)
{
    struct Case
    {
        const char* what;
        bool pedalDown;
        std::vector<int> releasedNotes; // after all 32 were pressed
        int stolenId;
        int stolenStops;                // stops of the stolen voice before its restart
        int oldNote;
    };
    const Case cases[] = {
        { "all held", false, {}, 31, 1, 0 },
        { "two released", false, { 9, 5 }, 26, 1, 5 },      // note 5 was allocated before note 9
        { "released under the pedal", true, { 0 }, 31, 1, 0 },
        { "held under the pedal", true, {}, 31, 2, 0 },     // its key's voice and the pedal's both stop it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeChannel ch;
        if (c.pedalDown)
            ch.pedal (1.0f);
        for (int n = 0; n < 32; ++n)
            ch.press (n);
        ASSERT_EQ (ch.freeHead(), nullptr);
        for (int n : c.releasedNotes)
            ch.releaseKey (n);

        ch.press (100);
        FakeVoice* v = ch.voiceOf (100);
        ASSERT_NE (v, nullptr);
        EXPECT_EQ (v->id, c.stolenId);
        EXPECT_EQ (v->stops, c.stolenStops);
        EXPECT_EQ (v->starts, 2);
        EXPECT_TRUE (v->active);
        EXPECT_EQ (v->note, 100);
        EXPECT_EQ (ch.voiceOf (c.oldNote), nullptr);
        EXPECT_EQ (ch.usedIds().front(), c.stolenId);
        EXPECT_EQ (ch.usedIds().size(), 32u);
    }
}

TEST_F (SynthChannelTest, PedalKeepsReleasedKeysSoundingUntilItRises)
{
    FakeChannel ch;
    ch.pedal (64.0f / 127.0f);
    ch.press (60);
    FakeVoice* v = ch.voiceOf (60);

    EXPECT_EQ (ch.releaseNote (60), nullptr);
    EXPECT_EQ (ch.voiceOf (60), nullptr);
    EXPECT_TRUE (v->active);

    ch.pedal (63.0f / 127.0f);
    EXPECT_FALSE (v->active);
}

// Key up and down again under the pedal: a second voice takes the note, and at
// pedal up the older one stops while the newer keeps sounding.
TEST_F (SynthChannelTest, RepressedKeyUnderThePedalKeepsOnlyTheNewerVoice)
{
    FakeChannel ch;
    ch.pedal (1.0f);
    ch.press (60);
    FakeVoice* older = ch.voiceOf (60);
    ch.releaseKey (60);
    ch.press (60);
    FakeVoice* newer = ch.voiceOf (60);
    ASSERT_NE (older, newer);
    EXPECT_TRUE (older->active);
    EXPECT_TRUE (newer->active);

    ch.pedal (0.0f);
    EXPECT_FALSE (older->active);
    EXPECT_TRUE (newer->active);
    EXPECT_EQ (ch.voiceOf (60), newer);
}

// At pedal up a voice whose key is down stops every other voice on its note, active
// or already released, and leaves the voices of other notes alone.
TEST_F (SynthChannelTest, PedalUpStopsTheOtherVoicesOnANoteWhateverTheirState)
{
    FakeChannel ch;
    ch.press (60);
    FakeVoice* released = ch.voiceOf (60);
    ch.releaseKey (60);                 // stopped, still on the used list
    ch.press (64);
    FakeVoice* other = ch.voiceOf (64);
    ch.pedal (1.0f);
    ch.press (60);
    FakeVoice* held = ch.voiceOf (60);
    ch.releaseKey (60);                 // kept sounding by the pedal
    ch.press (60);
    FakeVoice* newest = ch.voiceOf (60);
    ASSERT_EQ (ch.usedIds(), (std::vector<int> { newest->id, held->id, other->id, released->id }));
    ASSERT_FALSE (released->active);
    ASSERT_EQ (released->stops, 1);

    ch.pedal (0.0f);
    EXPECT_EQ (released->stops, 2);     // stopped again, though no longer active
    EXPECT_EQ (held->stops, 1);
    EXPECT_FALSE (held->active);
    EXPECT_EQ (newest->stops, 0);
    EXPECT_TRUE (newest->active);
    EXPECT_EQ (other->stops, 0);
    EXPECT_TRUE (other->active);
}

// The pedal holds from 0.5 up and releases from 0.5 down; 0.5 itself does both.
TEST_F (SynthChannelTest, PedalThresholds)
{
    struct Case { float value; bool holds; bool releases; };
    const Case cases[] = {
        { 0.0f, false, true },
        { 63.0f / 127.0f, false, true },
        { 0.5f, true, true },
        { 64.0f / 127.0f, true, false },
        { 1.0f, true, false },
    };
    for (const auto& c : cases)
    {
        FakeChannel ch;
        ch.pedal (1.0f);
        ch.press (60);
        FakeVoice* v = ch.voiceOf (60);
        ch.releaseKey (60); // now held by the pedal alone
        ch.press (62);
        FakeVoice* w = ch.voiceOf (62);

        ch.setSustain (c.value);
        EXPECT_EQ (ch.getSustain(), c.value);
        EXPECT_EQ (v->active, ! c.releases) << c.value;
        EXPECT_EQ (w->isSustained(), c.holds) << c.value;
        EXPECT_TRUE (w->active) << c.value; // its key is still down
    }
}

TEST_F (SynthChannelTest, MonophonicChannelMovesTheSoundingVoice)
{
    FakeChannel ch (4, 44100.0, true);
    ch.press (60);
    FakeVoice* v = ch.voiceOf (60);
    EXPECT_EQ (ch.voiceForNote (64), v);
    EXPECT_EQ (ch.voiceOf (60), nullptr);
    EXPECT_EQ (ch.voiceOf (64), v);
    EXPECT_EQ (v->note, 64);
}

TEST_F (SynthChannelTest, OutOfRangeNotesFindNoVoice)
{
    FakeChannel ch;
    for (int note : { -1, 128, 255, std::numeric_limits<int>::min() })
    {
        EXPECT_EQ (ch.voiceForNote (note), nullptr) << note;
        EXPECT_EQ (ch.releaseNote (note), nullptr) << note;
    }
    EXPECT_EQ (ch.usedIds().size(), 0u);
}

TEST_F (SynthChannelTest, FinishedVoiceStillSoundsItsFrameThenReturnsToTheFreeHead)
{
    FakeChannel ch;
    ch.press (60);
    ch.press (62);
    FakeVoice* v = ch.voiceOf (60);
    v->finishWhenReleased = true;
    ch.noteOff (0, 60, 0.5f, 0, false);
    ch.left.clear();
    ch.block (2);
    EXPECT_EQ (ch.left[0], 32.0f + 31.0f); // the finishing frame still carries it
    EXPECT_EQ (ch.left[1], 31.0f);
    EXPECT_EQ (v->renders, 3); // one frame in each of the two presses' blocks, then the last
    EXPECT_EQ (ch.freeHead(), v);
    EXPECT_EQ (ch.usedIds(), (std::vector<int> { 30 }));

    ch.press (70);
    EXPECT_EQ (ch.voiceOf (70), v);
}

//==============================================================================
TEST_F (SynthChannelTest, DecodesMidiMessages)
{
    struct Case
    {
        uint8_t status, data1, data2;
        bool expectCall;
        MidiCall call;
        float tolerance; // pitch bend is computed in single precision
    };
    const Case cases[] = {
        { 0x80, 60, 64, true, { 'f', 0, 60, 64.0f / 127.0f, 17, true }, 0.0f },
        { 0x8F, 61, 0, true, { 'f', 15, 61, 0.0f, 17, true }, 0.0f },
        { 0x90, 62, 0, true, { 'f', 0, 62, 1.0f, 17, true }, 0.0f },
        { 0x93, 63, 127, true, { 'n', 3, 63, 1.0f, 17, true }, 0.0f },
        { 0x90, 64, 1, true, { 'n', 0, 64, 1.0f / 127.0f, 17, true }, 0.0f },
        { 0xB0, 7, 127, true, { 'c', 0, 7, 1.0f, 17, true }, 0.0f },
        { 0xB5, 64, 63, true, { 'c', 5, 64, 63.0f / 127.0f, 17, true }, 0.0f },
        { 0xE0, 0, 0, true, { 'p', 0, 0, -1.0f, 17, true }, 0.0f },
        { 0xE0, 127, 127, true, { 'p', 0, 0, 1.0f, 17, true }, 0.0f },
        { 0xE1, 0, 64, true, { 'p', 1, 0, 1.0f / 16383.0f, 17, true }, 1.0e-8f }, // not 0
        { 0xA0, 60, 100, false, {}, 0.0f },  // polyphonic aftertouch
        { 0xC0, 5, 0, false, {}, 0.0f },     // program change
        { 0xD0, 90, 0, false, {}, 0.0f },    // channel pressure
        { 0xF8, 0, 0, false, {}, 0.0f },     // clock
        { 0x40, 1, 2, false, {}, 0.0f },     // not a status byte
    };
    for (const auto& c : cases)
    {
        FakeChannel ch;
        ch.handleMidiMessage (c.status, c.data1, c.data2, 17, true);
        SCOPED_TRACE (testing::Message() << std::hex << (int) c.status << " " << (int) c.data1 << " " << (int) c.data2);
        if (! c.expectCall)
        {
            EXPECT_TRUE (ch.calls.empty());
            continue;
        }
        ASSERT_EQ (ch.calls.size(), 1u);
        const MidiCall& got = ch.calls[0];
        EXPECT_EQ (got.kind, c.call.kind);
        EXPECT_EQ (got.midiChannel, c.call.midiChannel);
        EXPECT_EQ (got.number, c.call.number);
        if (c.tolerance > 0.0f)
        {
            EXPECT_NEAR (got.value, c.call.value, c.tolerance);
            EXPECT_NE (got.value, 0.0f);
        }
        else
            EXPECT_EQ (got.value, c.call.value);
        EXPECT_EQ (got.position, c.call.position);
        EXPECT_EQ (got.alreadyLocked, c.call.alreadyLocked);
    }

    FakeChannel ch;
    ch.handleMidiMessage (0x90, 60, 100, 3, false);
    ASSERT_EQ (ch.calls.size(), 1u);
    EXPECT_FALSE (ch.calls[0].alreadyLocked);
}

TEST_F (SynthChannelTest, QueueIsGuardedByTheLockUnlessTheCallerHoldsIt)
{
    FakeChannel ch;
    LockCounter& lock = ch.lockCounter;
    const int before = lock.enters;

    ch.enqueueEvent ({ noteOnEvent, 0, 60, 0.0, 0.5 }, true);
    EXPECT_EQ (lock.enters, before);
    ch.enqueueEvent ({ noteOnEvent, 0, 61, 0.0, 0.5 }, false);
    EXPECT_EQ (lock.enters, before + 1);
    EXPECT_EQ (lock.depth, 0);

    // The pedal's event is posted, taking the lock even for a caller that holds it.
    ch.controlChange (0, 64, 1.0f, 0, true);
    EXPECT_EQ (lock.enters, before + 2);

    // Moving the queue at block start happens under the lock.
    const int beforeBlock = lock.enters;
    ch.beginBlock (0, 8);
    EXPECT_GT (lock.enters, beforeBlock);
    EXPECT_EQ (lock.depth, 0);
    EXPECT_EQ (lock.unbalanced, 0);
}

//==============================================================================
TEST_F (SynthChannelTest, InitialiseAnnouncesEveryParameterOnce)
{
    FakeChannel ch;
    ASSERT_EQ (ch.announced.size(), 3u);
    EXPECT_EQ (ch.announced[0].index, 0);
    EXPECT_EQ (ch.announced[0].plain.f, 3.0f);
    EXPECT_EQ (ch.announced[1].index, 1);
    EXPECT_EQ (ch.announced[1].plain.i, 5);
    EXPECT_EQ (ch.announced[2].index, 2);
    EXPECT_EQ (ch.announced[2].plain.f, 0.25f);
    EXPECT_EQ (ch.getSustain(), 0.0f);
    EXPECT_EQ (ch.getQueuedEventCount(), 0);
    EXPECT_EQ (ch.getSampleRate(), 44100.0);
    EXPECT_EQ (ch.bank().sampleRate, 44100.0f);
}

// A block start announces what was set since the previous one, in the order first
// set, with the value reached so far (before this block's ramp has moved).
TEST_F (SynthChannelTest, BlockStartAnnouncesParametersSetSinceTheLastOne)
{
    FakeChannel ch;
    ch.announced.clear();

    ch.setParameterRamped (2, 1.0f, 4.0 / 44100.0);
    ch.setParameterRamped (0, 1.0f, 4.0 / 44100.0);
    ch.setParameterImmediate (2, 1.0f);
    ch.block (5);
    ASSERT_EQ (ch.announced.size(), 2u);
    EXPECT_EQ (ch.announced[0].index, 2);
    EXPECT_EQ (ch.announced[0].plain.f, 1.0f);
    EXPECT_EQ (ch.announced[1].index, 0);
    EXPECT_EQ (ch.announced[1].plain.f, 3.0f); // the ramp has not moved yet
    EXPECT_EQ (ch.getParameterPlain (0).f, 6.0f);

    ch.announced.clear();
    ch.block (4);
    EXPECT_TRUE (ch.announced.empty());

    // A set during a block is dropped at the end of the frame unless a block start takes it.
    ch.beginBlock (0, 2);
    ch.setParameterImmediate (1, 1.0f);
    ch.frame (0);
    ch.frame (1);
    ch.block (2);
    EXPECT_TRUE (ch.announced.empty());
    EXPECT_EQ (ch.getParameterPlain (1).i, 10);
}

TEST_F (SynthChannelTest, ParameterAccessors)
{
    FakeChannel ch;
    ch.setParameterPlainImmediate (0, pf (5.0f));
    EXPECT_EQ (ch.getParameterNormalised (0), 0.75f);
    EXPECT_EQ (ch.getParameterPlain (0).f, 5.0f);

    ch.setParameterPlainRamped (0, pf (2.0f), 2.0 / 44100.0);
    EXPECT_EQ (ch.getParameterNormalised (0), 0.0f);            // the target
    EXPECT_EQ (ch.getParameter (0, false), 0.0f);
    EXPECT_EQ (ch.getParameter (0, true), 0.75f);               // where the ramp is
    ch.block (1);
    EXPECT_FLOAT_EQ (ch.getParameterPlain (0).f, 3.5f);
    EXPECT_FLOAT_EQ (ch.getParameter (0, true), 0.375f);
}

// A value that is not finite never reaches the bank: the parameter keeps gliding to
// its last good target and nothing is announced.
TEST_F (SynthChannelTest, NonFiniteValuesNeverReachTheRamps)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float value : bad)
        for (bool ramped : { true, false })
        {
            FakeChannel ch;
            ch.setParameterRamped (0, 1.0f, 8.0 / 44100.0);
            ch.block (4);
            const ParameterSet::Entry before = ch.bank().entries[0];
            ch.announced.clear();

            if (ramped)
                ch.setParameterRamped (0, value, 8.0 / 44100.0);
            else
                ch.setParameterImmediate (0, value);
            ch.setParameterPlainRamped (2, pf (value), 8.0 / 44100.0);
            ch.setParameterPlainImmediate (2, pf (value));

            const ParameterSet::Entry& after = ch.bank().entries[0];
            EXPECT_EQ (after.target, before.target) << value << " ramped " << ramped;
            EXPECT_EQ (after.current, before.current) << value << " ramped " << ramped;
            EXPECT_EQ (after.step, before.step) << value << " ramped " << ramped;
            EXPECT_EQ (after.rampSeconds, before.rampSeconds) << value << " ramped " << ramped;
            EXPECT_EQ (ch.bank().entries[2].target, 0.5f);

            ch.block (5);
            EXPECT_TRUE (ch.announced.empty());
            EXPECT_EQ (ch.getParameterPlain (0).f, 6.0f);
            EXPECT_TRUE (std::isfinite (ch.getParameterPlain (2).f));
        }
}

TEST_F (SynthChannelTest, SampleRateChange)
{
    FakeChannel ch;
    ch.setParameterRamped (0, 1.0f, 100.0 / 44100.0);
    ch.block (10);
    ch.announced.clear();

    ch.setSampleRate (44100.0);
    EXPECT_EQ (ch.bank().entries[0].ramping, 1);
    EXPECT_LT (ch.getParameterPlain (0).f, 6.0f);

    ch.setSampleRate (48000.0);
    EXPECT_EQ (ch.getSampleRate(), 48000.0);
    EXPECT_EQ (ch.bank().sampleRate, 48000.0f);
    EXPECT_EQ (ch.bank().entries[0].ramping, 0);
    EXPECT_EQ (ch.getParameterPlain (0).f, 6.0f);
    ch.block (1);
    EXPECT_TRUE (ch.announced.empty());
}
