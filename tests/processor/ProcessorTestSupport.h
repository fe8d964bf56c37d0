/*
 * Gives processor tests a throwaway data folder, little-endian access to saved state, a change
 * counter and a one-block player. DataRoot points a process-wide environment variable at its
 * folder, so it has to be alive before the code under test looks that variable up. The word and
 * float helpers build or inspect state blocks byte by byte, and Block carries MIDI in and audio
 * out of one processor call.
 */
#pragma once

#include "presets/PlatformFiles.h"
#include "presets/PresetLibrary.h"
#include "processor/VontaAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace ProcessorTestSupport
{
    // A data root of the test's own, holding the generated factory presets when asked.
    class DataRoot
    {
    public:
        explicit DataRoot (bool withFactoryPresets)
        {
            // The process id keeps test processes running in parallel apart, since a name is only
            // known to be free at the moment of asking.
            root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("vonta-tests")
                       .getNonexistentChildFile ("processor-" + juce::String (getpid()) + "-", {}, false);
            const auto product = root.getChildFile ("Vellmarck").getChildFile ("Vonta");
            product.createDirectory();
            if (withFactoryPresets)
                juce::File (VONTA_FACTORY_TREE).getChildFile ("Factory Presets")
                    .copyDirectoryTo (product.getChildFile ("Factory Presets"));
            // Set last, once the folder is filled. Two DataRoots alive together would share this
            // one variable, and the first to be destroyed would unset it for both.
            setenv (PlatformFiles::dataRootVariable, root.getFullPathName().toRawUTF8(), 1);
        }

        ~DataRoot()
        {
            unsetenv (PlatformFiles::dataRootVariable);
            // The error_code overload reports a failed removal instead of throwing, which inside a
            // destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove_all (root.getFullPathName().toStdString(), ignored);
        }

        juce::File root;
    };

    inline float valueOf (const juce::AudioParameterFloat* p)
    {
        // AudioParameterFloat hides getValue(), so the call goes through the base class. The
        // result is the normalised 0 to 1 value, not the one in the parameter's own range.
        return static_cast<const juce::AudioProcessorParameter*> (p)->getValue();
    }

    inline void appendWord (juce::MemoryBlock& block, juce::uint32 word)
    {
        // Low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
        const juce::uint8 bytes[] = { (juce::uint8) word, (juce::uint8) (word >> 8),
                                      (juce::uint8) (word >> 16), (juce::uint8) (word >> 24) };
        block.append (bytes, 4);
    }

    inline void appendFloat (juce::MemoryBlock& block, float value)
    {
        juce::uint32 word;
        // Copies the bit pattern rather than converting the number: 1.0f becomes 0x3F800000,
        // stored as 00 00 80 3F.
        std::memcpy (&word, &value, 4);
        appendWord (block, word);
    }

    inline juce::uint32 wordAt (const juce::MemoryBlock& block, size_t offset)
    {
        // Nothing is checked here: offset + 4 must not exceed the block's size.
        return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
    }

    inline float floatAt (const juce::MemoryBlock& block, size_t offset)
    {
        const juce::uint32 word = wordAt (block, offset);
        float value;
        std::memcpy (&value, &word, 4);
        return value;
    }

    // Counts the change messages that reach a listener.
    struct ChangeCounter : juce::ChangeListener
    {
        // The broadcaster is held by reference and must outlive the counter, whose destructor
        // unregisters from it.
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        // Delivers a pending message now instead of through the message loop.
        int deliver()
        {
            // Changes sent since the last delivery are merged into one callback, so count rises by
            // at most one here; it is a running total and is not reset.
            broadcaster.dispatchPendingMessages();
            return count;
        }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    // Plays one host block: MIDI (position, bytes) and the rendered output.
    struct Block
    {
        explicit Block (int numSamples, int numChannels = 2) : audio (numChannels, numSamples) { audio.clear(); }

        Block& add (int position, juce::uint8 a, juce::uint8 b, juce::uint8 c)
        {
            // MidiBuffer keeps events sorted by position, so calls may be chained in any order.
            midi.addEvent (juce::MidiMessage (a, b, c), position);
            return *this;
        }

        void play (VontaAudioProcessor& processor, bool bypassed = false)
        {
            if (bypassed)
                processor.processBlockBypassed (audio, midi);
            else
                processor.processBlock (audio, midi);
        }

        juce::AudioBuffer<float> audio;
        juce::MidiBuffer midi;
    };
}
