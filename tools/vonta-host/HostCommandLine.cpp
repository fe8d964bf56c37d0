/*
 * Turns the program's arguments into a HostCommandLine, or into one error text, without opening a
 * file. parse picks the command and the bundle, then hands over to parseRenderOptions or
 * parseEditorOptions, which walk the rest from index 2 as pairs of option and value, with
 * --measure standing alone. Editor steps go into a single list, so they run in the order they were
 * typed. Rules that span several options are checked after the loop. On failure the result may be
 * partly filled, and only the error text is meant for use.
 */
#include "HostCommandLine.h"

#include "OfflineRender.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

// Written by hand and not derived from the parsers: an option, key name or limit changed below has
// to be changed here too.
const char* HostCommandLine::usage()
{
    return "usage: vonta-host info BUNDLE\n"
           "       vonta-host render BUNDLE --rate R --blocks B1[,B2,...] --frames N --events FILE\n"
           "                  [--param I=V ...] [--state-in F] [--state-out F] --out FILE.wav\n"
           "       vonta-host editor BUNDLE --out FILE.png [--width W --height H] [--events FILE]\n"
           "                  [--state-in F] [--measure] [STEP ...]\n"
           "  info            the module's factory and classes, the buses, latency, tail and\n"
           "                  every host parameter with its default value and value text\n"
           "  --rate R        sample rate in Hz\n"
           "  --blocks B,...  the host's block sizes, used in turn until N frames are rendered\n"
           "  --frames N      number of frames to render\n"
           "  --events FILE   one event a line: FRAME on|off NOTE VELOCITY, or FRAME cc NUMBER VALUE\n"
           "  --param I=V     host parameter I at normalised value V (0 to 1) before the first block\n"
           "  --state-in F    restore the component's state from F before playing\n"
           "  --state-out F   save the component's state to F after playing\n"
           "  --out FILE      the stereo 32-bit float WAV file to write (render), the last\n"
           "                  picture of the editor as PNG (editor)\n"
           "  editor          opens the plug-in's editor in a window on the X display, plays\n"
           "                  the events (if any) in real time at 48000 Hz in blocks of 512,\n"
           "                  runs the steps in order and prints every parameter change and\n"
           "                  gesture that reaches the host\n"
           "  --width W --height H  the size to ask the editor's view for\n"
           "  --measure       times the first frame, a change of layout and the idle CPU load\n"
           "  Steps, in window coordinates from the view's top-left:\n"
           "  --drag X,Y:DX,DY  press at X,Y, move by DX,DY, release\n"
           "  --click X,Y     a left click\n"
           "  --type TEXT     key presses for each character (printable ASCII)\n"
           "  --key NAME      return, escape, tab or backspace\n"
           "  --wait MS       runs the message loop for MS milliseconds\n"
           "  --shot FILE.png a picture of the editor now\n"
           "Exit status: 0 on success, 2 for bad arguments or input files and when there is\n"
           "no X display, 1 when the plug-in cannot be loaded or driven.\n";
}

namespace
{
    // Accepts a decimal number only if it fills the whole text and lies within minimum and
    // maximum, both included. "12" passes and "12x" fails, because strtoll stops at the x. On
    // failure out keeps its old value.
    bool parseWhole (const std::string& text, long long minimum, long long maximum, long long& out)
    {
        // strtoll would read an empty text as 0 and would accept a leading plus or space, so these
        // are refused first.
        if (text.empty() || text[0] == '+' || text[0] == ' ')
            return false;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so a value left by an
        // earlier call would make a good number fail.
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
        // "12=0.5" is split at the first equals sign: 12 is read here, and 0.5 goes to the
        // renderer's parser as "0=0.5".
        const auto eq = text.find ('=');
        long long i = 0;
        if (eq == std::string::npos || ! parseWhole (text.substr (0, eq), 0, 1 << 30, i))
        {
            error = "parameter '" + text + "' must be I=V with I a host parameter index, 0 or more";
            return false;
        }
        // Index 0 is put in front so that the renderer's parser judges only the value; the index
        // it hands back is dropped in favour of the one read above.
        int unusedIndex = 0;
        if (! OfflineRender::parseParameter ("0=" + text.substr (eq + 1), unusedIndex, value, error))
            return false;
        index = (int) i;
        return true;
    }

    // Reads "X,Y", with negative numbers allowed only when signedValues is set. A text with two
    // commas fails, since "1,2,3" leaves "2,3" as the second number. x and y are written only when
    // both parts are good.
    bool parsePoint (const std::string& text, bool signedValues, int& x, int& y)
    {
        const auto comma = text.find (',');
        const long long minimum = signedValues ? -100000 : 0;
        long long a = 0, b = 0;
        if (comma == std::string::npos || ! parseWhole (text.substr (0, comma), minimum, 100000, a)
            || ! parseWhole (text.substr (comma + 1), minimum, 100000, b))
            return false;
        x = (int) a;
        y = (int) b;
        return true;
    }

    // At least one character must stand before the ending, so ".png" alone is refused while
    // "a.PNG" passes.
    bool endsWithPng (const std::string& path)
    {
        if (path.size() < 5)
            return false;
        std::string ending = path.substr (path.size() - 4);
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of a non-ASCII path can have where char is signed.
        for (auto& c : ending)
            c = (char) std::tolower ((unsigned char) c);
        return ending == ".png";
    }

    // Whether arguments[i] is one of the known options and a value follows it;
    // false with error set otherwise.
    template <size_t N>
    bool checkValuedOption (const std::vector<std::string>& arguments, size_t i, const char* const (&known)[N],
                            std::string& error)
    {
        const std::string& option = arguments[i];
        if (std::none_of (std::begin (known), std::end (known), [&] (const char* k) { return option == k; }))
        {
            error = "unknown option '" + option + "'";
            return false;
        }
        // The value itself is not looked at, so it may begin with dashes: --type --abc types
        // "--abc".
        if (i + 1 >= arguments.size())
        {
            error = "missing value after " + option;
            return false;
        }
        return true;
    }

    // Expects the command and the bundle at indices 0 and 1, as parse has checked. A repeated
    // --rate, --frames or file option replaces the earlier value, while each --param adds an
    // entry.
    bool parseRenderOptions (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error)
    {
        // Flags are kept because the fields alone cannot tell whether an option was given:
        // --frames 0 is a valid request.
        bool haveRate = false, haveBlocks = false, haveFrames = false;
        for (size_t i = 2; i < arguments.size(); ++i)
        {
            const std::string& option = arguments[i];
            static const char* const known[] = { "--rate", "--blocks", "--frames", "--events", "--param",
                                                 "--state-in", "--state-out", "--out" };
            if (! checkValuedOption (arguments, i, known, error))
                return false;
            // Moves i onto the value, and the loop's own increment then reaches the next option:
            // option at 2, value at 3, next option at 4.
            const std::string value = arguments[++i];

            if (option == "--rate")
            {
                char* end = nullptr;
                const double rate = std::strtod (value.c_str(), &end);
                // strtod also reads "nan", which is neither below 8000 nor above 768000, so
                // isfinite is what refuses it. "48k" fails because the k is left over.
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
                // The upper limit, 2147483648, is included. It is one more than a 32-bit int can
                // hold, hence the long long shift.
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
                // Entries keep the order of the command line, and an index given twice stays in
                // the list twice.
                result.parameters.emplace_back (index, v);
            }
            else
            {
                // The options left here all name files. An empty name is refused because an empty
                // path means "not given" in the check below and when the command runs. The last
                // branch takes whatever the others do not, so a name added to known without a
                // branch of its own would be stored as --out.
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

        // --param, --state-in and --state-out may be left out, so they are missing from this
        // check.
        if (! haveRate || ! haveBlocks || ! haveFrames || result.eventsPath.empty() || result.outPath.empty())
        {
            error = "render needs --rate, --blocks, --frames, --events and --out";
            return false;
        }
        return true;
    }

    // Stricter than the render options about repeats: a second --width, --height or file option is
    // an error. Steps may be repeated freely.
    bool parseEditorOptions (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error)
    {
        using Kind = EditorStep::Kind;
        bool haveWidth = false, haveHeight = false;
        for (size_t i = 2; i < arguments.size(); ++i)
        {
            const std::string& option = arguments[i];
            // Handled before checkValuedOption, which would refuse it as unknown; it takes no
            // value, so the next argument is read as an option.
            if (option == "--measure")
            {
                result.measure = true;
                continue;
            }
            static const char* const known[] = { "--out", "--width", "--height", "--events", "--state-in",
                                                 "--drag", "--click", "--type", "--key", "--wait", "--shot" };
            if (! checkValuedOption (arguments, i, known, error))
                return false;
            const std::string value = arguments[++i];

            // A fresh step each turn, so that fields its kind does not use keep their defaults.
            EditorStep step;
            if (option == "--width" || option == "--height")
            {
                // seen refers to the flag of the option at hand, so setting it below marks the
                // right one. It is tested before the number, so a repeat is reported as such even
                // when its value is bad too.
                bool& seen = option == "--width" ? haveWidth : haveHeight;
                long long n = 0;
                if (seen || ! parseWhole (value, 1, 16384, n))
                {
                    error = seen ? option + " given twice"
                                 : option + " must be a whole number of pixels from 1 to 16384, not '" + value + "'";
                    return false;
                }
                seen = true;
                (option == "--width" ? result.width : result.height) = (int) n;
            }
            else if (option == "--out" || option == "--events" || option == "--state-in")
            {
                std::string& target = option == "--out" ? result.outPath
                                    : option == "--events" ? result.eventsPath : result.stateInPath;
                // The path serves as its own "already given" mark, which works because empty names
                // never get stored.
                if (! target.empty() || value.empty())
                {
                    error = value.empty() ? option + " needs a file name" : option + " given twice";
                    return false;
                }
                if (option == "--out" && ! endsWithPng (value))
                {
                    error = "--out must name a .png file, not '" + value + "'";
                    return false;
                }
                target = value;
            }
            else if (option == "--drag")
            {
                // The colon is split first, then each half at its comma: "10,20:-5,30" presses at
                // 10,20 and moves 5 left and 30 down. Only the second half may be negative.
                const auto colon = value.find (':');
                step.kind = Kind::drag;
                if (colon == std::string::npos || ! parsePoint (value.substr (0, colon), false, step.x, step.y)
                    || ! parsePoint (value.substr (colon + 1), true, step.dx, step.dy))
                {
                    error = "--drag must be X,Y:DX,DY (whole pixels, X and Y 0 or more), not '" + value + "'";
                    return false;
                }
                result.steps.push_back (step);
            }
            else if (option == "--click")
            {
                step.kind = Kind::click;
                // Whether the point lies inside the editor cannot be known yet; EditorCommand::run
                // checks that against the view's size when it reaches the step.
                if (! parsePoint (value, false, step.x, step.y))
                {
                    error = "--click must be X,Y (whole pixels, 0 or more), not '" + value + "'";
                    return false;
                }
                result.steps.push_back (step);
            }
            else if (option == "--type")
            {
                step.kind = Kind::type;
                // Starts as false for an empty text, so both cases share one message. Bytes of
                // non-ASCII characters fail the range whether char is signed or not.
                bool printable = ! value.empty();
                for (const char c : value)
                    printable = printable && c >= 0x20 && c <= 0x7e;
                if (! printable)
                {
                    error = "--type needs a text of printable ASCII characters, not '" + value + "'";
                    return false;
                }
                step.text = value;
                result.steps.push_back (step);
            }
            else if (option == "--key")
            {
                step.kind = Kind::key;
                const auto& names = HostCommandLine::keyNames();
                if (std::find (names.begin(), names.end(), value) == names.end())
                {
                    error = "--key must be";
                    // Joins the names with commas and puts "or" before the last: "return, escape,
                    // tab or backspace".
                    for (size_t k = 0; k < names.size(); ++k)
                        error += (k == 0 ? " " : k + 1 == names.size() ? " or " : ", ") + names[k];
                    error += ", not '" + value + "'";
                    return false;
                }
                step.text = value;
                result.steps.push_back (step);
            }
            else if (option == "--wait")
            {
                step.kind = Kind::wait;
                long long ms = 0;
                // 0 is accepted, and the upper limit is the same constant that the message prints.
                if (! parseWhole (value, 0, HostCommandLine::longestWaitMs, ms))
                {
                    error = "--wait must be a whole number of milliseconds from 0 to "
                          + std::to_string (HostCommandLine::longestWaitMs) + ", not '" + value + "'";
                    return false;
                }
                step.milliseconds = (int) ms;
                result.steps.push_back (step);
            }
            else // --shot
            {
                // Reached by any known option without a branch above, so a new name in known needs
                // its own branch or it will be taken for a picture.
                step.kind = Kind::shot;
                if (! endsWithPng (value))
                {
                    error = "--shot must name a .png file, not '" + value + "'";
                    return false;
                }
                step.text = value;
                result.steps.push_back (step);
            }
        }

        // Both or neither: EditorCommand::run looks only at the width to decide whether a size was
        // asked for.
        if (haveWidth != haveHeight)
        {
            error = "--width and --height go together";
            return false;
        }
        if (result.outPath.empty())
        {
            error = "editor needs --out";
            return false;
        }
        return true;
    }
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// chosen name is passed to InputDriver::key as it stands, so a name added here needs a key there.
const std::vector<std::string>& HostCommandLine::keyNames()
{
    static const std::vector<std::string> names { "return", "escape", "tab", "backspace" };
    return names;
}

bool HostCommandLine::parse (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error)
{
    // Clears what an earlier call may have left, since the editor options treat a filled path as
    // given twice.
    result = HostCommandLine();
    // Help is looked for before anything else, so it wins wherever it stands, even beside an
    // unknown command. The bundle and the other fields then stay at their defaults.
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
    else if (command == "editor")
        result.command = Command::editor;
    else
    {
        error = "unknown command '" + command + "' (info, render or editor)";
        return false;
    }

    // rfind with position 0 tests only the start of the text. "render --rate 48000" is thus
    // reported as lacking a bundle, instead of taking --rate for its name.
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

    // info has returned by now, so whatever is not render is editor.
    return result.command == Command::render ? parseRenderOptions (arguments, result, error)
                                             : parseEditorOptions (arguments, result, error);
}
