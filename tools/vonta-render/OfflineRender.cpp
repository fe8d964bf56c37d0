/*
 * Turns the text forms of events, block sizes and parameters into the parts of Settings, then
 * renders them through one RhodesChannel. parseEvents sorts its events because render hands them
 * to forEachBlock, which walks them once, front to back. For each block, render passes on the
 * parameters, begins the block, queues the MIDI and only then draws the frames. A controller that
 * moves a parameter therefore changes the ramp target from the following block on.
 */
#include "OfflineRender.h"

#include "engine/RhodesChannel.h"
#include "engine/ScopedFlushToZero.h"
#include "processor/MidiControllerMap.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace OfflineRender
{

// The length 9 is written out here and in Settings, so the table must not have more parameters
// than that.
std::array<float, 9> defaultParameters()
{
    std::array<float, 9> p {};
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        p[(size_t) i] = ParameterTable::rows[i].normalisedDefault;
    return p;
}

namespace
{
    // Accepts a word only if all of it is a number in range. strtoll reports overflow through
    // errno but never clears it, so it is set to 0 first. On failure out keeps its value.
    bool parseInteger (const std::string& word, long long minimum, long long maximum, long long& out)
    {
        if (word.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll (word.c_str(), &end, 10);
        if (errno != 0 || end == word.c_str() || *end != '\0' || v < minimum || v > maximum)
            return false;
        out = v;
        return true;
    }
}

bool parseEvents (const std::string& text, std::vector<MidiEvent>& events, std::string& error)
{
    events.clear();
    std::istringstream lines (text);
    std::string line;
    int lineNumber = 0;

    while (std::getline (lines, line))
    {
        ++lineNumber;
        // getline removes only the newline. The word split would skip the carriage return anyway,
        // but the error message quotes the line.
        if (! line.empty() && line.back() == '\r')
            line.pop_back();

        std::istringstream words (line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back (word);
        // Looks at the first word, so an indented "#" also starts a comment. A word read by >> is
        // never empty, which makes w[0][0] valid.
        if (w.empty() || w[0][0] == '#')
            continue;

        auto fail = [&] (const std::string& why)
        {
            error = "line " + std::to_string (lineNumber) + ": " + why + ": \"" + line + "\"";
            return false;
        };

        if (w.size() != 4)
            return fail ("expected FRAME on|off|cc DATA1 DATA2");

        MidiEvent e;
        long long frame = 0, d1 = 0, d2 = 0;
        // A frame at or beyond the end of the render is accepted here; forEachBlock just never
        // delivers it.
        if (! parseInteger (w[0], 0, (1LL << 40), frame))
            return fail ("FRAME must be a whole number of frames, 0 or more");
        // The low four bits of each status stay 0, which is the first MIDI channel.
        if (w[1] == "on")
            e.status = 0x90;
        else if (w[1] == "off")
            e.status = 0x80;
        else if (w[1] == "cc")
            e.status = 0xB0;
        else
            return fail ("unknown event kind '" + w[1] + "' (on, off or cc)");
        // The range is that of a MIDI data byte, so the casts below lose nothing.
        if (! parseInteger (w[2], 0, 127, d1) || ! parseInteger (w[3], 0, 127, d2))
            return fail ("MIDI data must be whole numbers 0 to 127");

        e.frame = frame;
        e.data1 = (unsigned char) d1;
        e.data2 = (unsigned char) d2;
        events.push_back (e);
    }

    // A host delivers a block's events in time order, same-time events as sent.
    std::stable_sort (events.begin(), events.end(),
                      [] (const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; });
    return true;
}

bool parseBlockSizes (const std::string& text, std::vector<int>& sizes, std::string& error)
{
    sizes.clear();
    std::istringstream in (text);
    bool anyPositive = false;
    for (std::string item; std::getline (in, item, ',');)
    {
        long long v = 0;
        if (! parseInteger (item, 0, 1 << 20, v))
        {
            error = "block size '" + item + "' is not a whole number 0 to 1048576";
            return false;
        }
        // Single zeros are allowed, as in "0,256", and give empty blocks. A list of zeros alone
        // would keep forEachBlock at the same frame for good, and empty text gives no sizes to
        // pick from.
        anyPositive = anyPositive || v > 0;
        sizes.push_back ((int) v);
    }
    if (! anyPositive)
    {
        error = "at least one block size must be above 0";
        return false;
    }
    return true;
}

// "3=0.5" gives index 3 and value 0.5. Both results are set only after both halves have passed, so
// a failure leaves them unchanged.
bool parseParameter (const std::string& text, int& index, float& value, std::string& error)
{
    const auto eq = text.find ('=');
    long long i = 0;
    if (eq == std::string::npos || ! parseInteger (text.substr (0, eq), 0, ParameterTable::numParameters - 1, i))
    {
        error = "parameter '" + text + "' must be I=V with I from 0 to 8";
        return false;
    }
    const std::string v = text.substr (eq + 1);
    char* end = nullptr;
    const float f = std::strtof (v.c_str(), &end);
    if (v.empty() || *end != '\0' || ! std::isfinite (f) || f < 0.0f || f > 1.0f)
    {
        error = "parameter value '" + v + "' must be a number from 0 to 1";
        return false;
    }
    index = (int) i;
    value = f;
    return true;
}

Result render (const Settings& settings)
{
    Result result;
    // A negative frame count gives empty channels, and forEachBlock then makes no visit.
    result.left.assign ((size_t) std::max (0LL, settings.numFrames), 0.0f);
    result.right.assign ((size_t) std::max (0LL, settings.numFrames), 0.0f);

    // The processor builds its engine for 44.1 kHz and is then prepared for the host's rate.
    auto channel = std::make_unique<RhodesChannel> (nullptr, nullptr, 44100.0f);
    channel->setSampleRate (settings.sampleRate);

    const MidiControllerMap controllers;
    // A working copy, since controllers move the values during the render while settings stays as
    // given.
    std::array<float, 9> parameters = settings.parameters;

    const ScopedFlushToZero flushToZero;

    forEachBlock (settings.blockSizes, settings.numFrames, settings.events, [&] (long long start, int n, const MidiEvent* event, const MidiEvent* end)
    {
        // The ramp lasts exactly this block, in seconds: 480 frames at 48000 Hz make 0.01.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            channel->setParameterRamped (i, parameters[(size_t) i], (double) n / settings.sampleRate);

        channel->beginBlock (0, n);

        // This block's MIDI is queued for the next block, at its offset here.
        for (; event != end; ++event)
        {
            // The event lies within this block, so the offset runs from 0 to n - 1: frame 700 in a
            // block starting at 512 gets 188.
            channel->handleMidiMessage (event->status, event->data1, event->data2, (int) (event->frame - start), true);
            // The mask ignores the channel. Controller 64, the sustain pedal, reaches the channel
            // above but moves no parameter; a negative index means the controller has none.
            if ((event->status & 0xF0) == 0xB0 && event->data1 != 64)
            {
                const int p = controllers.parameterFor (event->data1);
                // 127 maps to exactly 1 and 100 to about 0.787.
                if (p >= 0)
                    parameters[(size_t) p] = (float) event->data2 / 127.0f;
            }
        }

        for (int j = 0; j < n; ++j)
        {
            float frame[2] = { 0.0f, 0.0f };
            channel->renderFrame (j, frame);
            // The last block is cut to the frames left, so start + j stays inside the arrays.
            result.left[(size_t) (start + j)] = frame[0];
            result.right[(size_t) (start + j)] = frame[1];
        }
        return true;
    });

    // Includes controller moves from the last block, although no later block has ramped to them.
    result.finalParameters = parameters;
    return result;
}

} // namespace OfflineRender
