// vonta-render: renders the instrument offline to a stereo 32-bit float WAV file,
// driving the engine as the plug-in's audio callback does.

#include "OfflineRender.h"
#include "ToolSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    const char* usage =
        "usage: vonta-render --rate R --blocks B1[,B2,...] --frames N --events FILE\n"
        "                    [--param I=V ...] --out FILE.wav\n"
        "  --rate R        sample rate in Hz\n"
        "  --blocks B,...  the host's block sizes, used in turn until N frames are rendered\n"
        "  --frames N      number of frames to render\n"
        "  --events FILE   one event a line: FRAME on|off NOTE VELOCITY, or FRAME cc NUMBER VALUE\n"
        "  --param I=V     parameter I (0 to 8) at normalised value V before the first block\n"
        "  --out FILE      the WAV file to write\n";

    int fail (const std::string& message)
    {
        std::cerr << "vonta-render: " << message << "\n";
        return 2;
    }

}

// The options and the events file fill one Settings, which is rendered entirely in memory before
// the output file is touched. A bad option or event therefore leaves an earlier WAV file in place.
int main (int argc, char** argv)
{
    std::string notText;
    if (! ToolSupport::commandLineIsText (argc, argv, notText))
    {
        std::cerr << "vonta-render: " << notText << "\n";
        return ToolSupport::badInputExitCode;
    }

    OfflineRender::Settings settings;
    // Set before the options are read, so each --param replaces just its own index and the others
    // keep their defaults.
    settings.parameters = OfflineRender::defaultParameters();
    std::string eventsPath, outPath, error;
    // Settings already holds usable values for these three, and 0 frames is a legal request, so
    // the values alone could not show that an option was left out.
    bool haveRate = false, haveBlocks = false, haveFrames = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            return 0;
        }
        // Must come before argv[++i]: the element at argc is a null pointer, from which no string
        // can be built. An unknown option in last place is thus reported as lacking its value.
        if (i + 1 >= argc)
            return fail ("missing value after " + arg + "\n" + usage);
        const std::string value = argv[++i];

        if (arg == "--rate")
        {
            char* end = nullptr;
            settings.sampleRate = std::strtod (value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "48000Hz" leaves end at 'H'
            // and is refused. Empty text needs its own test because end then already points at the
            // NUL. NaN would pass both range comparisons, hence isfinite.
            if (value.empty() || *end != '\0' || ! std::isfinite (settings.sampleRate)
                || settings.sampleRate < 8000.0 || settings.sampleRate > 768000.0)
                return fail ("--rate must be a sample rate from 8000 to 768000 Hz, not '" + value + "'");
            haveRate = true;
        }
        else if (arg == "--blocks")
        {
            if (! OfflineRender::parseBlockSizes (value, settings.blockSizes, error))
                return fail ("--blocks: " + error);
            haveBlocks = true;
        }
        else if (arg == "--frames")
        {
            char* end = nullptr;
            const long long n = std::strtoll (value.c_str(), &end, 10);
            // A number too large for long long comes back from strtoll as the largest or smallest
            // value, which these bounds also refuse. Zero is accepted.
            if (value.empty() || *end != '\0' || n < 0 || n > (1LL << 31))
                return fail ("--frames must be a whole number of frames, not '" + value + "'");
            settings.numFrames = n;
            haveFrames = true;
        }
        else if (arg == "--events")
            eventsPath = value;
        else if (arg == "--param")
        {
            int index = 0;
            float v = 0.0f;
            if (! OfflineRender::parseParameter (value, index, v, error))
                return fail ("--param: " + error);
            // parseParameter has accepted the index as 0 to 8, which fits the nine-element array.
            // When an index is given twice, the later value wins.
            settings.parameters[(size_t) index] = v;
        }
        else if (arg == "--out")
            outPath = value;
        else
            return fail ("unknown option '" + arg + "'\n" + usage);
    }

    if (! haveRate || ! haveBlocks || ! haveFrames || eventsPath.empty() || outPath.empty())
        return fail (std::string ("--rate, --blocks, --frames, --events and --out are required\n") + usage);

    std::string text;
    juce::String readError;
    if (! ToolSupport::readTextFile (eventsPath, text, readError))
        return fail ("cannot read events file '" + eventsPath + "': " + readError.toStdString());
    if (! OfflineRender::parseEvents (text, settings.events, error))
        return fail (eventsPath + ": " + error);

    const OfflineRender::Result result = OfflineRender::render (settings);

    const juce::File outFile = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (outPath));
    // JUCE opens an existing file for appending, so without this the new WAV data would follow the
    // old bytes.
    outFile.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (outFile.createOutputStream().release());
    if (stream == nullptr)
        return fail ("cannot write '" + outPath + "'");

    juce::WavAudioFormat wav;
    // At 32 bits JUCE's WAV writer stores floating-point samples. The stream is passed as a raw
    // pointer and changes owner only on success, so on a null result the unique_ptr here still
    // frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), settings.sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return fail ("cannot create a WAV writer for '" + outPath + "'");
    // Has to follow the null check and precede every later return, otherwise the stream would be
    // leaked or deleted twice.
    stream.release(); // the writer owns it now

    const float* channels[2] = { result.left.data(), result.right.data() };
    if (! writer->writeFromFloatArrays (channels, 2, (int) result.left.size()))
        return fail ("writing '" + outPath + "' failed");
    // Destroying the writer completes the WAV header with the final length and closes the stream,
    // so this comes before success is reported.
    writer.reset();

    // The largest magnitude per channel, sign ignored: samples 0.25 and -0.5 give 0.5. With no
    // frames both stay 0. The left channel's length bounds the walk through both, so render must
    // return two channels of equal length.
    float peaks[2] = { 0.0f, 0.0f };
    for (size_t i = 0; i < result.left.size(); ++i)
    {
        peaks[0] = std::max (peaks[0], std::abs (result.left[i]));
        peaks[1] = std::max (peaks[1], std::abs (result.right[i]));
    }

    std::printf ("wrote %s: %lld frames at %.0f Hz\n", outFile.getFullPathName().toRawUTF8(),
                 settings.numFrames, settings.sampleRate);
    std::printf ("peak left  %.6f (%.2f dBFS)\n", peaks[0], ToolSupport::toDecibels (peaks[0]));
    std::printf ("peak right %.6f (%.2f dBFS)\n", peaks[1], ToolSupport::toDecibels (peaks[1]));
    return 0;
}
