// vonta-host: a command-line VST3 host. Loads a .vst3 bundle as a host does,
// reports what the module and its instance declare, renders a block schedule
// with MIDI events to a stereo 32-bit float WAV file, and opens the plug-in's
// editor on the X display to act on it and take pictures of it.

#include "EditorCommand.h"
#include "HostCommandLine.h"
#include "HostExit.h"
#include "OfflineRender.h"
#include "PluginHost.h"
#include "ProgramLists.h"
#include "ToolSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    using HostExit::badInput;
    using HostExit::fail;
    using HostExit::fileFromArgument;
    using HostExit::pluginFailure;

    // The quotes make an empty name or one with spaces at its ends visible in the listing: an
    // empty string prints as "". The text goes out as UTF-8, with nothing inside it escaped.
    std::string quoted (const juce::String& text)
    {
        return "\"" + text.toStdString() + "\"";
    }

    // Fixed six-decimal form, so 0.5 prints as 0.500000. A longer number is cut to 63 characters,
    // since snprintf stays within the buffer and terminates it.
    std::string value (double v)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%.6f", v);
        return text;
    }

    // Expects a host that has been prepared and not yet released, because the latency and tail
    // depend on it. The rate and block size are only printed here, so they must be the ones given
    // to prepare().
    void printInfo (const PluginHost& host, double rate, int blockSize)
    {
        const auto factory = host.getModule().describe();
        std::cout << "factory:\n"
                  << "  vendor: " << quoted (factory.vendor) << "\n"
                  << "  url: " << quoted (factory.url) << "\n"
                  << "  email: " << quoted (factory.email) << "\n"
                  << "  flags: 0x" << juce::String::toHexString (factory.flags).toStdString() << "\n";

        std::cout << "classes: " << factory.classes.size() << "\n";
        for (size_t i = 0; i < factory.classes.size(); ++i)
        {
            const auto& c = factory.classes[i];
            std::cout << "  class " << i << ":\n"
                      << "    name: " << quoted (c.name) << "\n"
                      << "    category: " << quoted (c.category) << "\n";
            // Without extended information these fields still hold their defaults, so they are
            // left out rather than printed as empty strings and a zero flag word.
            if (c.hasExtendedInfo)
                std::cout << "    sub-categories: " << quoted (c.subCategories) << "\n"
                          << "    vendor: " << quoted (c.vendor) << "\n"
                          << "    version: " << quoted (c.version) << "\n"
                          << "    sdk-version: " << quoted (c.sdkVersion) << "\n"
                          << "    class-flags: 0x" << juce::String::toHexString ((int) c.classFlags).toStdString() << "\n";
            // The SDK marks "any number of instances" with a very large integer, which is put into
            // words here; any other cardinality prints as the number itself.
            std::cout << "    cid: " << c.cid.toStdString() << "\n"
                      << "    cardinality: "
                      << (c.cardinality == Steinberg::PClassInfo::kManyInstances ? std::string ("many instances")
                                                                                 : std::to_string (c.cardinality))
                      << "\n";
        }

        const auto buses = host.describeBuses();
        std::cout << "buses: " << buses.size() << "\n";
        for (const auto& b : buses)
            std::cout << "  " << (b.audio ? "audio " : "event ") << (b.input ? "input " : "output ") << b.index
                      << ": " << quoted (b.name) << ", " << b.channelCount
                      << (b.channelCount == 1 ? " channel" : " channels")
                      << ", " << (b.main ? "main" : "aux")
                      << (b.activeByDefault ? ", active by default" : "") << "\n";

        // Kept unsigned because the SDK's infinite tail is the largest 32-bit unsigned value. It
        // has to be compared before printing, or it would read as a tail of 4294967295 samples.
        const juce::uint32 tail = host.getTailSamples();
        std::cout << "latency: " << host.getLatencySamples() << " samples at " << rate << " Hz, blocks of "
                  << blockSize << "\n"
                  << "tail: "
                  << (tail == Steinberg::Vst::kInfiniteTail ? std::string ("infinite") : std::to_string (tail) + " samples")
                  << " at " << rate << " Hz\n";

        auto& instance = host.getInstance();
        std::vector<ProgramList> programLists;
        // A false result means there is no unit info at all, which is reported differently from a
        // component that has it but lists nothing: that one prints "program lists: 0".
        if (! describeProgramLists (instance, programLists))
            std::cout << "program lists: none (the component has no unit info)\n";
        else
            std::cout << "program lists: " << programLists.size() << "\n";
        for (size_t i = 0; i < programLists.size(); ++i)
        {
            const auto& list = programLists[i];
            std::cout << "  list " << i << ": " << quoted (list.name) << " id " << list.id << ", "
                      << list.programNames.size() << (list.programNames.size() == 1 ? " program" : " programs") << "\n";
            for (int k = 0; k < list.programNames.size(); ++k)
                std::cout << "    program " << k << ": " << quoted (list.programNames[k]) << "\n";
        }

        const auto& parameters = instance.getParameters();
        std::cout << "parameters: " << parameters.size() << "\n";
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* p = parameters[i];
            // May be null, in which case the id prints as "?" and the rest of the line still
            // appears.
            const auto* hosted = instance.getHostedParameter (i);
            // Read once, so the number and the text on the line describe the same value even if
            // the parameter moves in between.
            const float current = p->getValue();
            std::cout << "  " << i << ": " << quoted (p->getName (1024))
                      << " id " << (hosted != nullptr ? hosted->getParameterID().toStdString() : std::string ("?"))
                      << " default " << value (p->getDefaultValue())
                      << " value " << value (current)
                      << " text " << quoted (p->getText (current, 1024)) << "\n";
        }
    }

    // Loads, prepares, prints and releases, in that order. A bundle that fails to load ends the
    // command before anything is printed to the listing.
    int runInfo (const HostCommandLine& commandLine)
    {
        juce::String error;
        auto host = PluginHost::load (fileFromArgument (commandLine.bundle), error);
        if (host == nullptr)
            return fail (error, pluginFailure);

        // Latency and tail are what the component reports once processing is set up.
        const double rate = 44100.0;
        const int blockSize = 512;
        host->prepare (rate, blockSize);
        printInfo (*host, rate, blockSize);
        host->release();
        return 0;
    }

    // Works in stages: check the inputs and output paths, load the plug-in, restore its state, set
    // parameters, render to a partial file, move that into place, then save the state. Each
    // failure returns at once with badInput or pluginFailure, so a later stage can rely on the
    // earlier ones having succeeded.
    int runRender (const HostCommandLine& commandLine)
    {
        // Everything that can be checked without the plug-in comes first.
        std::string text, parseError;
        juce::String readError;
        if (! ToolSupport::readTextFile (commandLine.eventsPath, text, readError))
            return fail ("cannot read events file '" + commandLine.eventsPath + "': " + readError.toStdString(), badInput);
        PluginHost::RenderSettings settings;
        if (! OfflineRender::parseEvents (text, settings.events, parseError))
            return fail (commandLine.eventsPath + ": " + parseError, badInput);
        settings.sampleRate = commandLine.sampleRate;
        settings.blockSizes = commandLine.blockSizes;
        settings.numFrames = commandLine.numFrames;

        // Stays empty when no state file is named; the restore step further down tests the path
        // again, not the size of this block.
        juce::MemoryBlock stateIn;
        if (! commandLine.stateInPath.empty())
        {
            const juce::File f = fileFromArgument (commandLine.stateInPath);
            if (ToolSupport::readInputFile (f, ToolSupport::maximumInputFileSize, stateIn, readError) != ToolSupport::InputFile::read)
                return fail ("cannot read state file '" + commandLine.stateInPath + "': " + readError.toStdString(), badInput);
        }

        const juce::File outFile = fileFromArgument (commandLine.outPath);
        if (outFile.isDirectory())
            return fail ("'" + commandLine.outPath + "' is a folder, not a WAV file name", badInput);
        // The folder must already exist; it is not created. The same holds for the state file's
        // folder below, and both are checked now so that a mistyped path is reported before any
        // rendering is done.
        if (! outFile.getParentDirectory().isDirectory())
            return fail ("cannot write '" + commandLine.outPath + "': no such folder", badInput);

        if (! commandLine.stateOutPath.empty())
        {
            const juce::File stateOut = fileFromArgument (commandLine.stateOutPath);
            if (stateOut.isDirectory() || ! stateOut.getParentDirectory().isDirectory())
                return fail ("cannot write state file '" + commandLine.stateOutPath + "'", badInput);
        }

        juce::String error;
        auto host = PluginHost::load (fileFromArgument (commandLine.bundle), error);
        if (host == nullptr)
            return fail (error, pluginFailure);

        // Comes before the parameter loop, so that values given on the command line are applied on
        // top of the restored state.
        if (! commandLine.stateInPath.empty() && ! host->restoreComponentState (stateIn, error))
            return fail (juce::String (commandLine.stateInPath) + ": " + error, pluginFailure);

        auto& parameters = host->getInstance().getParameters();
        for (const auto& [index, v] : commandLine.parameters)
        {
            // Only now is the parameter count known. With three parameters, index 3 is refused and
            // the message gives the range 0 to 2. Earlier entries may already be set by then, but
            // no output has been written.
            if (index >= parameters.size())
                return fail ("--param: the plug-in has no host parameter " + juce::String (index)
                                 + (parameters.isEmpty() ? juce::String (" (it has none)")
                                                         : " (its parameters are 0 to " + juce::String (parameters.size() - 1) + ")"),
                             badInput);
            parameters[index]->setValue (v);
        }

        // For out.wav this is out.wav.partial in the same folder, so the final move is a rename
        // within one folder. Until that point an existing out.wav is untouched, and a failed
        // render leaves it as it was.
        const juce::File partial = outFile.getSiblingFile (outFile.getFileName() + ".partial");
        // JUCE's file stream appends to a file that exists, so a leftover partial would otherwise
        // end up in front of the new audio.
        partial.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (partial.createOutputStream().release());
        if (stream == nullptr)
            return fail ("cannot write '" + commandLine.outPath + "'", badInput);
        juce::WavAudioFormat wav;
        // Two channels at 32 bits, which JUCE's WAV format stores as floating point, so samples
        // beyond full scale are kept rather than clipped.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), settings.sampleRate, 2, 32, {}, 0));
        // When no writer is made the stream still belongs to this function, and it is closed
        // before its file is deleted.
        if (writer == nullptr)
        {
            stream.reset();
            partial.deleteFile();
            return fail ("cannot create a WAV writer for '" + commandLine.outPath + "'", badInput);
        }
        // Without this both smart pointers would delete the same stream.
        stream.release(); // the writer owns it now

        // Largest absolute sample per channel over the whole render, since the sink updates them
        // by reference: blocks reaching -0.8 and then 0.5 leave 0.8.
        float peaks[2] = { 0.0f, 0.0f };
        const auto sink = [&] (const float* left, const float* right, int n)
        {
            // A NaN sample leaves the peak unchanged, because std::max keeps its first argument
            // unless that compares as less.
            for (int j = 0; j < n; ++j)
            {
                peaks[0] = std::max (peaks[0], std::abs (left[j]));
                peaks[1] = std::max (peaks[1], std::abs (right[j]));
            }
            const float* channels[2] = { left, right };
            // An empty block counts as success without touching the writer; false tells render()
            // that the write failed.
            return n == 0 || writer->writeFromFloatArrays (channels, 2, n);
        };

        const bool rendered = host->render (settings, sink, error);
        // Flushed only after a complete render; the two flags are kept apart so the message below
        // can tell a failed render from a failed write.
        const bool flushed = rendered && writer->flush();
        // Destroying the writer finishes the WAV header and closes the stream, so it must happen
        // before the partial file is deleted or moved.
        writer.reset();
        if (! rendered || ! flushed)
        {
            partial.deleteFile();
            return fail (rendered ? juce::String ("writing '" + commandLine.outPath + "' failed") : error, pluginFailure);
        }
        outFile.deleteFile();
        if (! partial.moveFileTo (outFile))
        {
            partial.deleteFile();
            return fail ("cannot write '" + commandLine.outPath + "'", badInput);
        }

        if (! commandLine.stateOutPath.empty())
        {
            // Taken after the render, so it includes whatever the events and the processing
            // changed. The WAV file is already in place and stays there if saving fails.
            juce::MemoryBlock stateOut;
            if (! host->saveComponentState (stateOut, error))
                return fail (error, pluginFailure);
            // An empty state still makes a file (JUCE's replaceWithData would delete it).
            const juce::File f = fileFromArgument (commandLine.stateOutPath);
            // For an empty state the old file is deleted first because create() leaves an existing
            // file's contents alone; deleting one that does not exist counts as success.
            const bool written = stateOut.isEmpty() ? f.deleteFile() && f.create().wasOk()
                                                    : f.replaceWithData (stateOut.getData(), stateOut.getSize());
            if (! written)
                return fail ("cannot write state file '" + commandLine.stateOutPath + "'", badInput);
        }

        std::printf ("wrote %s: %lld frames at %.0f Hz\n", outFile.getFullPathName().toRawUTF8(),
                     settings.numFrames, settings.sampleRate);
        // Peaks can exceed 1.000000, as the samples are not limited on their way to the file.
        std::printf ("peak left  %.6f (%.2f dBFS)\n", peaks[0], ToolSupport::toDecibels (peaks[0]));
        std::printf ("peak right %.6f (%.2f dBFS)\n", peaks[1], ToolSupport::toDecibels (peaks[1]));
        return 0;
    }
}

int main (int argc, char** argv)
{
    HostCommandLine commandLine;
    std::string error;
    if (! ToolSupport::commandLineIsText (argc, argv, error))
        return fail (error, badInput);
    if (! HostCommandLine::parse (std::vector<std::string> (argv + 1, argv + argc), commandLine, error))
        return fail (error + "\n" + HostCommandLine::usage(), badInput);
    // Answered before JUCE is started or a display opened, so help works without either.
    if (commandLine.command == HostCommandLine::Command::help)
    {
        std::cout << HostCommandLine::usage();
        return 0;
    }

    if (commandLine.command == HostCommandLine::Command::editor)
    {
        // The display is opened (and X errors made survivable) before JUCE
        // starts, so that a missing one is a plain error.
        std::string why;
        auto* display = EditorCommand::openDisplay (why);
        if (display == nullptr)
            return fail (why, badInput);
        // Declared outside the inner block so the result outlives JUCE, which shuts down at the
        // block's end. The display is closed only after that, while nothing of JUCE is still
        // running.
        int status = 0;
        {
            const juce::ScopedJuceInitialiser_GUI juceLibrary;
            status = EditorCommand::run (commandLine, display);
        }
        EditorCommand::closeDisplay (display);
        return status;
    }

    // The hosting library and the plug-ins it loads expect a message thread:
    // this one. Nothing here opens a window, so no display is needed.
    const juce::ScopedJuceInitialiser_GUI juceLibrary;
    // Help and editor have returned by now, so whatever is not info is rendered. A new command
    // needs its own branch above, or it would end up in runRender.
    return commandLine.command == HostCommandLine::Command::info ? runInfo (commandLine)
                                                                 : runRender (commandLine);
}
