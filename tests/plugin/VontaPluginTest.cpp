// Vonta.vst3 as a host sees it: factory, buses, parameters, the one-block MIDI
// delay, controllers and the host state, driven through vonta-host.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace
{
    const char* const parameterNames[] = { "Main Volume", "Wobble Speed", "Wobble Amplitude",
                                           "Wobble L/R Phase Offset", "Sustain Length", "Air",
                                           "Drive Low", "Drive Mid", "Drive High" };
    // The literal's terminating zero is not counted, so comparisons cover exactly the 15
    // characters that end a state.
    constexpr size_t trailerMagicLength = 15; // "JUCEPrivateData"

    class VontaPlugin : public testing::Test
    {
    protected:
        VontaPlugin()
        {
            // The plug-in finds its presets through the data root; INIT is then current.
            dataRoot = folder.file ("data");
            const auto product = dataRoot.getChildFile ("Vellmarck").getChildFile ("Vonta");
            product.createDirectory();
            juce::File (VONTA_FACTORY_TREE).getChildFile ("Factory Presets")
                .copyDirectoryTo (product.getChildFile ("Factory Presets"));
            // setenv copies the text, so the temporary string may end here. The variable belongs
            // to the whole test process and must be set before host() starts a run; the destructor
            // removes it again, or a later test would inherit a path into this test's folder.
            setenv ("VONTA_DATA_ROOT", dataRoot.getFullPathName().toRawUTF8(), 1);
        }

        ~VontaPlugin() override { unsetenv ("VONTA_DATA_ROOT"); }

        // Climbs three levels from the shared object: x86_64-linux, Contents, Vonta.vst3. The host
        // is given the bundle folder, not the object inside it.
        static juce::String bundle()
        {
            // .../Vonta.vst3/Contents/x86_64-linux/Vonta.so
            return juce::File (VONTA_HOST_FIXTURE_OBJECT).getParentDirectory().getParentDirectory()
                       .getParentDirectory().getFullPathName();
        }

        // A run that ended by a signal is reported here without stopping the test. The exit code
        // is left to the caller, which must check it before relying on the output.
        HostTest::Run host (std::vector<std::string> args)
        {
            auto run = HostTest::runHost (args, folder.get());
            EXPECT_TRUE (run.exited) << "signal " << run.signal;
            return run;
        }

        // Renders through fixed file names in the test's folder, so a second call overwrites the
        // events and the sound of the first; the samples are read back before returning for that
        // reason. With the defaults, 4096 frames in blocks of 512 make eight blocks.
        HostTest::Wav render (const juce::String& events, std::vector<std::string> extra = {},
                              const char* blocks = "512", const char* frames = "4096")
        {
            folder.write ("events.txt", events);
            std::vector<std::string> args { "render", bundle().toStdString(), "--rate", "48000",
                                            "--blocks", blocks, "--frames", frames,
                                            "--events", "events.txt", "--out", "out.wav" };
            args.insert (args.end(), extra.begin(), extra.end());
            const auto run = host (args);
            EXPECT_EQ (run.exitCode, 0) << run.err;
            return HostTest::readWav (folder.file ("out.wav"));
        }

        juce::MemoryBlock load (const char* name) const
        {
            juce::MemoryBlock block;
            EXPECT_TRUE (folder.file (name).loadFileAsData (block)) << name;
            return block;
        }

        // There is no bounds check: the caller must know that offset + 4 bytes lie inside the
        // block, which is why tests assert the size first.
        static juce::int32 wordAt (const juce::MemoryBlock& b, size_t offset)
        {
            return (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<const char*> (b.getData()) + offset);
        }

        static float floatAt (const juce::MemoryBlock& b, size_t offset)
        {
            // Goes through the integer word to get the byte order right, then copies the bits; a
            // pointer cast could break the alignment and aliasing rules.
            const auto w = (juce::uint32) wordAt (b, offset);
            float f;
            std::memcpy (&f, &w, 4);
            return f;
        }

        // The size of the plug-in's own bytes before the framework's trailer.
        static size_t ownStateSize (const juce::MemoryBlock& state)
        {
            // Reads the trailer from its end backwards: 15 bytes of magic, an 8-byte size, the
            // private data of that size, and 8 more bytes in front of it. With 20 private bytes a
            // state of 103 bytes gives 103 - 15 - 8 - 20 - 8 = 52.
            const auto* bytes = static_cast<const char*> (state.getData());
            // The length test has to come first: below 31 bytes there is no room for the trailer,
            // and the comparison could start before the block. A state without the magic counts as
            // the plug-in's own from end to end.
            if (state.getSize() < 8 + 8 + trailerMagicLength
                || std::memcmp (bytes + state.getSize() - trailerMagicLength, "JUCEPrivateData", trailerMagicLength) != 0)
                return state.getSize();
            juce::int64 privateSize = 0;
            std::memcpy (&privateSize, bytes + state.getSize() - trailerMagicLength - 8, 8);
            return state.getSize() - trailerMagicLength - 8 - (size_t) privateSize - 8;
        }

        HostTest::TempFolder folder;
        juce::File dataRoot;
    };
}

TEST_F (VontaPlugin, ReportsItsFactoryBusesAndNineParametersInTableOrder)
{
    const auto run = host ({ "info", bundle().toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const juce::String out (run.out);

    for (const char* expected : { "vendor: \"Vellmarck\"", "name: \"Vonta\"", "category: \"Audio Module Class\"",
                                  "category: \"Component Controller Class\"", "sub-categories: \"Instrument|Synth\"",
                                  "version: \"1.1.0\"", "cardinality: many instances",
                                  "audio output 0: \"Output\", 2 channels", "event input 0: \"MIDI Input\"",
                                  "latency: 0 samples", "tail: 0 samples" })
        EXPECT_TRUE (out.contains (expected)) << expected << "\n" << run.out;
    EXPECT_FALSE (out.contains ("audio input")) << run.out;

    // The nine parameters first, in table order, then the framework's own.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (out.contains (juce::String (i) + ": \"" + parameterNames[i] + "\"")) << parameterNames[i];
    EXPECT_TRUE (out.contains ("9: \"Bypass\"")) << run.out.substr (0, 2000);
    const juce::String mainVolume = "  0: \"Main Volume\" id ";
    ASSERT_TRUE (out.contains (mainVolume)) << run.out.substr (0, 2000);
    // Cuts out the single line of parameter 0, so that the default and the value cannot be matched
    // in another parameter's line.
    const auto mainVolumeLine = out.fromFirstOccurrenceOf (mainVolume, true, false).upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (mainVolumeLine.contains (" default 0.700000 value 0.700000 ")) << mainVolumeLine;
}

TEST_F (VontaPlugin, PublishesOneNamedProgramInTheFactoryPresetsList)
{
    const auto run = host ({ "info", bundle().toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    juce::StringArray lines;
    lines.addLines (juce::String (run.out));

    // A host shows the list's one program by this name; an empty one is a blank entry.
    const int header = lines.indexOf ("program lists: 1");
    ASSERT_GE (header, 0) << run.out.substr (0, 3000);
    ASSERT_LT (header + 2, lines.size());
    EXPECT_TRUE (lines[header + 1].startsWith ("  list 0: \"Factory Presets\" id ")) << lines[header + 1];
    EXPECT_TRUE (lines[header + 1].endsWith (", 1 program")) << lines[header + 1];
    EXPECT_EQ (lines[header + 2], "    program 0: \"Default\"");
    // This index may lie past the end: a StringArray then returns an empty string, which passes as
    // "no second program".
    EXPECT_FALSE (lines[header + 3].startsWith ("    program")) << lines[header + 3];
}

TEST_F (VontaPlugin, ANoteSoundsOneBlockLaterAtItsOffset)
{
    // The note is compared with a render without events, not with zero, so the test does not
    // depend on what the plug-in puts out when idle.
    const auto silence = render ("");
    const auto note = render ("1000 on 60 100\n");
    ASSERT_TRUE (silence.valid && note.valid);
    ASSERT_EQ (silence.left.size(), note.left.size());

    // Frame 1000 lies in the block from 512; the note sounds in the next block at
    // its offset 488, from frame 1512 on; its first sample is exactly 0.
    size_t firstDifference = note.left.size();
    for (size_t i = 0; i < note.left.size(); ++i)
        if (note.left[i] != silence.left[i] || note.right[i] != silence.right[i])
        {
            firstDifference = i;
            break;
        }
    // Without any difference the variable keeps the number of frames, 4096, and the check fails as
    // it should.
    EXPECT_EQ (firstDifference, 1513u);
}

TEST_F (VontaPlugin, Controller7At127MovesMainVolumeToOne)
{
    // Eight blocks are rendered, so the controller from frame 0 has passed the one-block delay
    // before the state is written.
    render ("0 cc 7 127\n", { "--state-out", "state.bin" });
    const auto state = load ("state.bin");
    // Nine 4-byte floats fill the first 36 bytes, in parameter order: parameter 0 is at offset 0,
    // and Air, parameter 5, at 5 * 4 = 20.
    ASSERT_GE (state.getSize(), 36u);
    EXPECT_EQ (floatAt (state, 0), 1.0f);
    EXPECT_FLOAT_EQ (floatAt (state, 20), 0.3f) << "Air untouched";
}

TEST_F (VontaPlugin, TheHostStateIsTheProcessorStateWithThePresetAndTheFrameworkTrailer)
{
    render ("", { "--state-out", "state.bin" });
    const auto state = load ("state.bin");
    // 36 bytes of parameters, two words that are zero here at 36 and 40, and the hashes of the
    // category and preset names at 44 and 48 make 52.
    ASSERT_EQ (ownStateSize (state), 52u) << "INIT is current";
    EXPECT_EQ (wordAt (state, 44), juce::String ("Factory Presets").hashCode());
    EXPECT_EQ (wordAt (state, 48), juce::String ("INIT").hashCode());
    EXPECT_FLOAT_EQ (floatAt (state, 0), 0.7f);
    EXPECT_EQ (wordAt (state, 36), 0);
    EXPECT_EQ (wordAt (state, 40), 0);
}

TEST_F (VontaPlugin, AStateSavedFromOneInstanceRestoresTheValuesAndPresetInAFreshOne)
{
    // A state of our own making: other values, and the preset "Stage" / "Growl".
    juce::MemoryBlock saved;
    {
        render ("", { "--param", "2=0.9", "--param", "5=0.1", "--state-out", "first.bin" });
        saved = load ("first.bin");
    }
    // Guards the two copies below, which write up to byte 52 of the block.
    ASSERT_EQ (ownStateSize (saved), 52u);
    const juce::int32 category = juce::String ("Stage").hashCode();
    const juce::int32 preset = juce::String ("Growl").hashCode();
    std::memcpy (static_cast<char*> (saved.getData()) + 44, &category, 4);
    std::memcpy (static_cast<char*> (saved.getData()) + 48, &preset, 4);
    folder.write ("edited.bin", saved);

    // The fresh instance would otherwise start on INIT, so the edited hashes can reach second.bin
    // only through the state it was given.
    render ("", { "--state-in", "edited.bin", "--state-out", "second.bin" });
    const auto restored = load ("second.bin");
    ASSERT_EQ (ownStateSize (restored), 52u);
    // The comparison stops at 52 bytes because what follows belongs to the framework, not to the
    // plug-in.
    EXPECT_EQ (std::memcmp (restored.getData(), saved.getData(), 52), 0);
    EXPECT_FLOAT_EQ (floatAt (restored, 8), 0.9f);
    EXPECT_FLOAT_EQ (floatAt (restored, 20), 0.1f);
}
