// vonta-fuzz-seeds FACTORY_PRESETS ARCHIVE OUT
//   Writes the fuzz targets' starting inputs into OUT/seeds/<target>/ from the
//   generated factory presets and the built asset archive, plus the MIDI-stream
//   programs below, and the inputs of faults found by fuzzing into
//   OUT/reproducers/<target>/.

#include "MidiStreamProgram.h"

#include "../tools/vonta-assets/ArchiveTestReader.h"
#include "presets/PresetLibrary.h"
#include "tools/vonta-assets/ArchiveWriter.h"

#include <iostream>

namespace
{
    using Program = MidiStreamProgram::Writer;

    juce::File outRoot;
    int written = 0;

    void write (const juce::String& kind, const juce::String& target, const juce::String& name, const void* data, size_t size)
    {
        const auto file = outRoot.getChildFile (kind).getChildFile (target).getChildFile (name);
        file.getParentDirectory().createDirectory();
        if (! file.replaceWithData (data, size) && size > 0)
        {
            std::cerr << "vonta-fuzz-seeds: cannot write " << file.getFullPathName() << "\n";
            std::exit (1);
        }
        ++written;
    }

    void seed (const juce::String& target, const juce::String& name, const juce::MemoryBlock& data)
    {
        write ("seeds", target, name, data.getData(), data.getSize());
    }

    void seed (const juce::String& target, const juce::String& name, const Program& program)
    {
        write ("seeds", target, name, program.bytes().data(), program.bytes().size());
    }

    void reproducer (const juce::String& target, const juce::String& name, const Program& program)
    {
        write ("reproducers", target, name, program.bytes().data(), program.bytes().size());
    }

    void appendWord (juce::MemoryBlock& block, juce::int32 word)
    {
        juce::MemoryOutputStream out (block, true);
        out.writeInt (word);
    }

    // Host states and preset bytes from every factory preset file.
    void presetSeeds (const juce::File& factory)
    {
        for (const auto& folder : factory.findChildFiles (juce::File::findDirectories, false))
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.vontapreset"))
            {
                juce::MemoryBlock raw;
                file.loadFileAsData (raw);
                const auto stem = folder.getFileName() + "-" + file.getFileNameWithoutExtension();
                seed ("preset_import", stem, raw);
                if (raw.getSize() <= 16)
                    continue;

                const juce::MemoryBlock body (static_cast<const char*> (raw.getData()) + 16, raw.getSize() - 16);
                seed ("preset_import", stem + "-legacy", juce::MemoryBlock (body.getData(), juce::jmin ((size_t) 36, body.getSize())));
                seed ("state_reader", stem + "-body", body);
                seed ("state_reader", stem + "-legacy", juce::MemoryBlock (body.getData(), juce::jmin ((size_t) 36, body.getSize())));

                juce::MemoryBlock host (body);
                appendWord (host, PresetLibrary::makeDisplayName (folder.getFileName(), false).hashCode());
                appendWord (host, PresetLibrary::makeDisplayName (file.getFileName(), false).hashCode());
                seed ("state_reader", stem + "-host", host);
            }
    }

    // Each entry of the built archive alone, the small images together, and
    // an archive without entries: small inputs the fuzzer can work on quickly.
    void archiveSeeds (const juce::File& archiveFile)
    {
        juce::MemoryBlock archive;
        archiveFile.loadFileAsData (archive);
        const ArchiveTestIndex index = readArchiveIndex (archive);
        if (! index.ok)
        {
            std::cerr << "vonta-fuzz-seeds: " << archiveFile.getFullPathName() << ": " << index.problem << "\n";
            std::exit (1);
        }

        VontaAssets::ArchiveWriter smallOnes;
        for (const auto& e : index.entries)
        {
            // The target reads at most 256 KiB; a longer seed would only be cut.
            if (e.size > 200 * 1024)
                continue;
            VontaAssets::ArchiveWriter alone;
            alone.addEntry (e.name, entryBytes (archive, e));
            seed ("asset_archive", e.name.replaceCharacter ('/', '-'), alone.toMemoryBlock());
            if (e.size <= 2048 && smallOnes.getNumEntries() < 8)
                smallOnes.addEntry (e.name, entryBytes (archive, e));
        }
        seed ("asset_archive", "small-images", smallOnes.toMemoryBlock());
        seed ("asset_archive", "empty", VontaAssets::ArchiveWriter().toMemoryBlock());
    }

    // Short performances: what a host plays, without values it should not send.
    void midiStreamSeeds()
    {
        const juce::String target ("midi_stream");

        Program chord;
        chord.noteOn (60, 100, 0).noteOn (64, 90, 10).noteOn (67, 80, 20).block (512).block (512)
             .noteOff (60, 5).noteOff (64, 5).noteOff (67, 5).block (512).block (512);
        seed (target, "chord", chord);

        Program pedal;
        pedal.controller (64, 127, 0).noteOn (48, 127, 0).block (256).noteOff (48, 0).block (256)
             .noteOn (48, 64, 100).block (256).controller (64, 0, 50).block (256).block (256);
        seed (target, "pedal", pedal);

        Program controllers;
        controllers.noteOn (72, 100, 0).block (128);
        for (const int cc : { 7, 75, 76, 77, 78, 91, 79, 80, 81 })
            controllers.controller (cc, 127, 3).block (128).controller (cc, 0, 64).block (128);
        controllers.noteOff (72, 0).block (128);
        seed (target, "controllers", controllers);

        Program parameters;
        parameters.noteOn (36, 110, 0).noteOn (96, 110, 0).block (300);
        for (int i = 0; i < 9; ++i)
            parameters.parameter (i, 238).block (64).parameter (i, 0).block (64);
        parameters.noteOff (36, 0).noteOff (96, 0).block (300);
        seed (target, "parameters", parameters);

        Program sizes;
        sizes.noteOn (64, 100, 0).block (1).block (2).block (3).block (1000).noteOn (65, 100, 999).block (1000)
             .noteOn (66, 100, 700).block (100).block (4096).noteOff (64, 0).noteOff (65, 0).noteOff (66, 0).block (17);
        seed (target, "block-sizes", sizes);

        Program rates;
        rates.rate (3).noteOn (60, 100, 0).block (512).rate (6).block (512).rate (0).noteOff (60, 0).block (512)
             .rawRateStep (32000.0f).noteOn (61, 100, 0).block (512);
        seed (target, "rates", rates);

        Program manyNotes;
        for (int n = 0; n < 40; ++n)
            manyNotes.noteOn (30 + n, 60 + n, 4 * n);
        manyNotes.block (256).block (256);
        for (int n = 0; n < 40; n += 2)
            manyNotes.noteOff (30 + n, n);
        manyNotes.block (256);
        seed (target, "voice-stealing", manyNotes);
    }

    // Inputs that found faults. While one of them still fails, the fault is not
    // mended in this tree and the target runs on its seeds only.
    void reproducers()
    {
        const juce::String target ("midi_stream");

        // A host value that is not a number, written into the host state.
        Program nanValue;
        nanValue.specialParameter (0, MidiStreamProgram::nanValue).block (64);
        reproducer (target, "nan-value-in-state", nanValue);

        // An empty block, then a value that is not a number: the output stays
        // NaN even after the value is a number again.
        Program emptyBlock;
        emptyBlock.noteOn (60, 100, 0).block (64).block (0).specialParameter (0, MidiStreamProgram::nanValue).block (64)
                  .parameter (0, 119).block (64).block (64);
        reproducer (target, "empty-block-then-nan", emptyBlock);

        // A rate below 1 Hz, then back to a usual one.
        Program slowRate;
        slowRate.noteOn (60, 100, 0).block (64).rawRateStep (0.5f).block (64).rate (1).block (64).block (64);
        reproducer (target, "rate-below-one-hertz", slowRate);

        // Silence at 1 kHz: the output runs off to infinity within the block
        // (so it does at 41.25 Hz and 2 kHz; from 4 kHz on it stays clean).
        Program lowRate;
        lowRate.rawRateStep (1000.0f).block (512);
        reproducer (target, "silence-at-1-kilohertz", lowRate);
    }

    // Names for the preset folders, alternately a user preset's and a factory
    // category's, NUL or "/" between them: other systems' encodings, stray and
    // ill-formed UTF-8, and names of every length of character.
    void folderNameSeeds()
    {
        const std::string seeds[][2] = {
            { "latin-1", std::string ("Voil\xe0") + '\0' + "02_Caf\xe9" },
            { "stray-bytes", "\x80Pad/02_Pad\xbf/\xff\xfeSoft" },
            { "ill-formed", "a\xc0\xaf" "b/02_x\xed\xa0\x80/Keys\xf0" },
            { "utf-8", "Caf\xc3\xa9/02_\xe6\x97\xa5\xe6\x9c\xac/Keys \xf0\x9f\x8e\xb9/03_Pads" },
            { "ordinary", "Mine/02_Pads/valid/.hidden/.../..." },
        };
        for (const auto& s : seeds)
            write ("seeds", "preset_folders", s[0], s[1].data(), s[1].size());
    }
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: vonta-fuzz-seeds FACTORY_PRESETS ARCHIVE OUT\n";
        return 2;
    }
    outRoot = juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
    outRoot.deleteRecursively();

    presetSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    archiveSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    midiStreamSeeds();
    folderNameSeeds();
    reproducers();

    std::cout << "vonta-fuzz-seeds: " << written << " inputs in " << outRoot.getFullPathName() << "\n";
    return 0;
}
