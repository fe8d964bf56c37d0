#include "HostCommandLine.h"

#include "OfflineRender.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const char* HostCommandLine::usage()
{
    return "usage: vonta-host info BUNDLE\n"
           "       vonta-host render BUNDLE --rate R --blocks B1[,B2,...] --frames N --events FILE\n"
           "                  [--param I=V ...] [--state-in F] [--state-out F] --out FILE.wav\n"
           "  info            the module's factory and classes, the buses, latency, tail and\n"
           "                  every host parameter with its default value and value text\n"
           "  --rate R        sample rate in Hz\n"
           "  --blocks B,...  the host's block sizes, used in turn until N frames are rendered\n"
           "  --frames N      number of frames to render\n"
           "  --events FILE   one event a line: FRAME on|off NOTE VELOCITY, or FRAME cc NUMBER VALUE\n"
           "  --param I=V     host parameter I at normalised value V (0 to 1) before the first block\n"
           "  --state-in F    restore the component's state from F before playing\n"
           "  --state-out F   save the component's state to F after playing\n"
           "  --out FILE      the stereo 32-bit float WAV file to write\n"
           "Exit status: 0 on success, 2 for bad arguments or input files, 1 when the plug-in\n"
           "cannot be loaded or driven.\n";
}

namespace
{
    bool parseWhole (const std::string& text, long long minimum, long long maximum, long long& out)
    {
        if (text.empty() || text[0] == '+' || text[0] == ' ')
            return false;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll (text.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < minimum || v > maximum)
            return false;
        out = v;
        return true;
    }

    // "I=V": I any host parameter index (the plug-in decides how many there are),
    // V by the renderer's own rule for normalised values.
    bool parseHostParameter (const std::string& text, int& index, float& value, std::string& error)
    {
        const auto eq = text.find ('=');
        long long i = 0;
        if (eq == std::string::npos || ! parseWhole (text.substr (0, eq), 0, 1 << 30, i))
        {
            error = "parameter '" + text + "' must be I=V with I a host parameter index, 0 or more";
            return false;
        }
        int unusedIndex = 0;
        if (! OfflineRender::parseParameter ("0=" + text.substr (eq + 1), unusedIndex, value, error))
            return false;
        index = (int) i;
        return true;
    }
}

bool HostCommandLine::parse (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error)
{
    result = HostCommandLine();
    for (const auto& a : arguments)
    {
        if (a == "--help" || a == "-h")
        {
            result.command = Command::help;
            return true;
        }
    }

    if (arguments.empty())
    {
        error = "no command given";
        return false;
    }

    const std::string& command = arguments[0];
    if (command == "info")
        result.command = Command::info;
    else if (command == "render")
        result.command = Command::render;
    else
    {
        error = "unknown command '" + command + "' (info or render)";
        return false;
    }

    if (arguments.size() < 2 || arguments[1].empty() || arguments[1].rfind ("--", 0) == 0)
    {
        error = command + " needs a BUNDLE";
        return false;
    }
    result.bundle = arguments[1];

    if (result.command == Command::info)
    {
        if (arguments.size() > 2)
        {
            error = "info takes only a BUNDLE, not '" + arguments[2] + "'";
            return false;
        }
        return true;
    }

    bool haveRate = false, haveBlocks = false, haveFrames = false;
    for (size_t i = 2; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        static const char* const known[] = { "--rate", "--blocks", "--frames", "--events", "--param",
                                             "--state-in", "--state-out", "--out" };
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || option == k;
        if (! isKnown)
        {
            error = "unknown option '" + option + "'";
            return false;
        }
        if (i + 1 >= arguments.size())
        {
            error = "missing value after " + option;
            return false;
        }
        const std::string value = arguments[++i];

        if (option == "--rate")
        {
            char* end = nullptr;
            const double rate = std::strtod (value.c_str(), &end);
            if (value.empty() || *end != '\0' || ! std::isfinite (rate) || rate < 8000.0 || rate > 768000.0)
            {
                error = "--rate must be a sample rate from 8000 to 768000 Hz, not '" + value + "'";
                return false;
            }
            result.sampleRate = rate;
            haveRate = true;
        }
        else if (option == "--blocks")
        {
            if (! OfflineRender::parseBlockSizes (value, result.blockSizes, error))
            {
                error = "--blocks: " + error;
                return false;
            }
            haveBlocks = true;
        }
        else if (option == "--frames")
        {
            long long n = 0;
            if (! parseWhole (value, 0, 1LL << 31, n))
            {
                error = "--frames must be a whole number of frames, not '" + value + "'";
                return false;
            }
            result.numFrames = n;
            haveFrames = true;
        }
        else if (option == "--param")
        {
            int index = 0;
            float v = 0.0f;
            if (! parseHostParameter (value, index, v, error))
            {
                error = "--param: " + error;
                return false;
            }
            result.parameters.emplace_back (index, v);
        }
        else
        {
            if (value.empty())
            {
                error = option + " needs a file name";
                return false;
            }
            if (option == "--events")
                result.eventsPath = value;
            else if (option == "--state-in")
                result.stateInPath = value;
            else if (option == "--state-out")
                result.stateOutPath = value;
            else
                result.outPath = value;
        }
    }

    if (! haveRate || ! haveBlocks || ! haveFrames || result.eventsPath.empty() || result.outPath.empty())
    {
        error = "render needs --rate, --blocks, --frames, --events and --out";
        return false;
    }
    return true;
}
