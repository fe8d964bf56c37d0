/*
 * Opens a plug-in's editor on an X display, sends it mouse and key steps, and saves pictures of it
 * as PNG files. The display comes from openDisplay, serves run and is then given back through
 * closeDisplay. run checks files, output paths and the XTest extension before it loads the
 * plug-in, so that bad arguments fail before any plug-in code runs. After that it opens the
 * session, waits for the first frame, applies the size, measures if asked and performs the steps
 * in order. The first failure ends the run with its exit status.
 */
#include "EditorCommand.h"

#include "EditorPictures.h"
#include "EditorSession.h"
#include "HostExit.h"
#include "InputDriver.h"
#include "ParameterLog.h"
#include "PluginHost.h"
#include "RealtimePlayer.h"
#include "ToolSupport.h"

#include <sys/resource.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    using HostExit::badInput;
    using HostExit::fail;
    using HostExit::fileFromArgument;
    using HostExit::pluginFailure;
    using Clock = EditorPictures::Clock;

    // The CPU load is an average over this span: one second of CPU time within these ten seconds
    // reads as 10 %.
    constexpr int idleMeasureMs = 10000;

    // The two layouts of a product editor: the wide one and the small one a
    // host gets when it gives the editor a narrower window.
    constexpr int wideLayout[2] = { 1024, 335 };
    constexpr int smallLayout[2] = { 570, 177 };

    // Xlib ignores the value returned here; that the handler returns at all is what keeps the
    // process alive. Nothing is recorded, so a failed request shows only in what the calling code
    // gets back.
    int forgivingErrorHandler (Display*, XErrorEvent*)
    {
        return 0;
    }

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // Flushed after each line, because stdout is fully buffered when it goes to a file or pipe,
    // and the lines would then appear late and out of step with stderr.
    void say (const std::string& line)
    {
        std::fputs ((line + "\n").c_str(), stdout);
        std::fflush (stdout);
    }

    std::string sizeText (int width, int height)
    {
        return std::to_string (width) + " x " + std::to_string (height);
    }

    std::string sizeText (juce::Rectangle<int> r)
    {
        return sizeText (r.getWidth(), r.getHeight());
    }

    // Rounds to one decimal, 12.34 to "12.3". It adds no unit, so measure also uses it for
    // percentages and seconds.
    std::string formatMs (double ms)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.1f", ms);
        return text;
    }

    // A PNG to write: its folder must exist and it must not be one.
    bool checkOutput (const std::string& path, std::string& error)
    {
        // Nothing is opened or created here, so a path that passes can still fail in writePicture,
        // for example when the folder is not writable.
        const juce::File f = fileFromArgument (path);
        if (f.isDirectory())
            error = "'" + path + "' is a folder, not a PNG file name";
        else if (! f.getParentDirectory().isDirectory())
            error = "cannot write '" + path + "': no such folder";
        else
            return true;
        return false;
    }

    // Keeps two failures apart: an invalid picture means the grab failed and no file is touched,
    // while a valid one can still fail in the writing.
    bool writePicture (const juce::Image& picture, const std::string& path, std::string& error)
    {
        if (! picture.isValid())
        {
            error = "cannot take a picture of the editor: its window is not wholly on the screen";
            return false;
        }
        if (! ScreenGrabber::writePng (picture, fileFromArgument (path)))
        {
            error = "cannot write '" + path + "'";
            return false;
        }
        return true;
    }

    // Expects a negative firstFrameMs when no frame came in time. The sizes are tried small first,
    // then wide: an editor at 1024 x 335 is timed going down to 570 x 177 and back up, while one
    // already at 570 x 177 skips the first step and is timed only going up.
    void measure (EditorSession& session, EditorPictures& screen, double firstFrameMs, bool playing)
    {
        say (firstFrameMs >= 0.0 ? "measure: first frame " + formatMs (firstFrameMs) + " ms after asking for the view"
                                 : "measure: no first frame within " + std::to_string (EditorPictures::firstFrameTimeoutMs) + " ms");

        const auto original = session.getViewBounds();
        const int* const steps[2] = { smallLayout, wideLayout };
        for (const int* target : steps)
        {
            const auto from = session.getViewBounds();
            if (from.getWidth() == target[0] && from.getHeight() == target[1])
                continue;
            // The starting picture has to be still, or a repaint left over from earlier would be
            // taken for the layout change.
            const juce::Image before = screen.settle();
            // Taken after settling and before the request, so the time covers the resize call
            // itself but not the wait for a still picture.
            const auto asked = Clock::now();
            session.requestSize (target[0], target[1]);
            const double ms = screen.waitForChange (before, asked);
            const auto to = session.getViewBounds();
            if (to.getWidth() != target[0] || to.getHeight() != target[1])
            {
                // A view that refuses one size ends the loop, and the other size is not tried.
                say ("measure: layout change: the view keeps its size " + sizeText (to) + " when asked for "
                     + sizeText (target[0], target[1]));
                break;
            }
            say (ms >= 0.0 ? "measure: layout " + sizeText (from) + " to " + sizeText (to) + ": " + formatMs (ms) + " ms"
                           : "measure: layout " + sizeText (from) + " to " + sizeText (to) + ": no settled picture within "
                                 + std::to_string (EditorPictures::changeTimeoutMs) + " ms");
        }
        // Puts the earlier size back, since the coordinates of the steps that follow are meant for
        // it. Settling keeps this repaint out of the CPU measurement.
        if (session.getViewBounds() != original)
        {
            session.requestSize (original.getWidth(), original.getHeight());
            screen.settle();
        }

        // RUSAGE_SELF counts the threads of the whole process, the audio thread included, so the
        // result can exceed 100 %. User and system time are added: 0.9 s and 0.3 s over 10 s of
        // wall time give 12.0 %.
        rusage before {}, after {};
        getrusage (RUSAGE_SELF, &before);
        const auto start = Clock::now();
        EditorSession::runMessageLoop (idleMeasureMs);
        const double wallMs = millisecondsSince (start);
        getrusage (RUSAGE_SELF, &after);
        auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
        const double cpuMs = 1000.0 * (seconds (after.ru_utime) - seconds (before.ru_utime)
                                       + seconds (after.ru_stime) - seconds (before.ru_stime));
        say ("measure: CPU " + formatMs (100.0 * cpuMs / wallMs) + " % of one core over " + formatMs (wallMs / 1000.0)
             + " s with the editor open" + (playing ? " and the events playing" : " and idle"));
    }
}

namespace EditorCommand
{

_XDisplay* openDisplay (std::string& why)
{
    // Xlib holds one error handler for the process, not one per display, so this also covers
    // connections opened later.
    XSetErrorHandler (forgivingErrorHandler);
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        why = "no X display: DISPLAY is not set";
        return nullptr;
    }
    Display* display = XOpenDisplay (name);
    if (display == nullptr)
        why = std::string ("no X display: cannot open '") + name + "'";
    return display;
}

void closeDisplay (_XDisplay* display)
{
    if (display != nullptr)
        XCloseDisplay (display);
}

// Returns 0 or the status given to fail. Every early return unwinds the locals in reverse order,
// so the order of their declarations matters on failure as well.
int run (const HostCommandLine& commandLine, _XDisplay* display)
{
    // Everything that can be checked without the plug-in comes first.
    std::vector<OfflineRender::MidiEvent> events;
    if (! commandLine.eventsPath.empty())
    {
        std::string text, parseError;
        juce::String why;
        if (! ToolSupport::readTextFile (commandLine.eventsPath, text, why))
            return fail ("cannot read events file '" + commandLine.eventsPath + "': " + why.toStdString(), badInput);
        if (! OfflineRender::parseEvents (text, events, parseError))
            return fail (commandLine.eventsPath + ": " + parseError, badInput);
    }

    juce::MemoryBlock stateIn;
    if (! commandLine.stateInPath.empty())
    {
        juce::String why;
        if (ToolSupport::readInputFile (fileFromArgument (commandLine.stateInPath), ToolSupport::maximumInputFileSize, stateIn, why)
            != ToolSupport::InputFile::read)
            return fail ("cannot read state file '" + commandLine.stateInPath + "': " + why.toStdString(), badInput);
    }

    std::string error;
    if (! checkOutput (commandLine.outPath, error))
        return fail (error, badInput);
    // Pictures and waits send no input, so a run with only --wait and --shot works on a display
    // without XTest; a single --click makes the extension necessary.
    bool needsInput = false;
    for (const auto& step : commandLine.steps)
    {
        if (step.kind == EditorStep::Kind::shot && ! checkOutput (step.text, error))
            return fail (error, badInput);
        needsInput = needsInput || (step.kind != EditorStep::Kind::shot && step.kind != EditorStep::Kind::wait);
    }
    if (needsInput && ! InputDriver::isAvailable (display))
        return fail ("the X display has no XTest extension to send mouse and keys through", badInput);

    juce::String loadError;
    auto host = PluginHost::load (fileFromArgument (commandLine.bundle), loadError);
    if (host == nullptr)
        return fail (loadError, pluginFailure);
    // The state goes in before the player and the editor exist, so the first frame already shows
    // the restored values.
    if (! commandLine.stateInPath.empty() && ! host->restoreComponentState (stateIn, loadError))
        return fail (juce::String (commandLine.stateInPath) + ": " + loadError, pluginFailure);

    // Declared in this order so that the editor closes first, then the audio
    // thread stops, and the instance goes last.
    const ParameterLog log (host->getInstance());
    std::unique_ptr<RealtimePlayer> player;
    if (! commandLine.eventsPath.empty())
        player = std::make_unique<RealtimePlayer> (*host, events);

    // Started before the view is created, so the first frame time includes opening the editor.
    const auto asked = Clock::now();
    auto session = EditorSession::open (host->getInstance(), loadError);
    if (session == nullptr)
        return fail (loadError, pluginFailure);
    EditorPictures screen (display, session->getWindow());
    const double firstFrameMs = screen.waitForFirstFrame (asked);

    // Testing the width is enough, because the parser accepts --width and --height only together.
    if (commandLine.width > 0)
    {
        session->requestSize (commandLine.width, commandLine.height);
        screen.settle();
    }
    const auto view = session->getViewBounds();
    const bool keptSize = commandLine.width > 0 && (view.getWidth() != commandLine.width || view.getHeight() != commandLine.height);
    say ("editor size: " + sizeText (view)
         + (keptSize ? " (asked for " + sizeText (commandLine.width, commandLine.height) + ")" : std::string()));

    // Measured before the steps, so their input cannot add to the load or change the layouts being
    // timed.
    if (commandLine.measure)
        measure (*session, screen, firstFrameMs, player != nullptr);

    InputDriver input (display, session->getWindow(), EditorSession::runMessageLoop);
    for (const auto& step : commandLine.steps)
    {
        using Kind = EditorStep::Kind;
        if (step.kind == Kind::drag || step.kind == Kind::click)
        {
            // Read again for each step, because an earlier step may have resized the view. The
            // right and bottom edges are outside: in a view 1024 wide, x = 1023 passes and 1024
            // fails. Only the start of a drag is checked, so its end may leave the editor.
            const auto bounds = session->getViewBounds();
            if (! bounds.contains (step.x, step.y))
                return fail ((step.kind == Kind::drag ? "--drag from " : "--click at ") + std::to_string (step.x) + ","
                                 + std::to_string (step.y) + " lies outside the editor (" + sizeText (bounds) + ")",
                             badInput);
            if (step.kind == Kind::drag)
                input.drag (step.x, step.y, step.dx, step.dy);
            else
                input.click (step.x, step.y);
        }
        else if (step.kind == Kind::type)
        {
            if (! input.type (step.text, error))
                return fail ("--type: " + error, badInput);
        }
        else if (step.kind == Kind::key)
        {
            if (! input.key (step.text))
                return fail ("--key: no key of this keyboard is " + step.text, badInput);
        }
        else if (step.kind == Kind::wait)
            EditorSession::runMessageLoop (step.milliseconds);
        else if (! writePicture (screen.settle(), step.text, error))
            return fail (error, badInput);
    }

    // The size is printed a second time only when the steps changed it.
    const auto finalView = session->getViewBounds();
    if (finalView != view)
        say ("editor size: " + sizeText (finalView));
    // The --out picture comes last, so it is written only when every step has succeeded.
    if (! writePicture (screen.settle(), commandLine.outPath, error))
        return fail (error, badInput);
    return 0;
}

} // namespace EditorCommand
