/*
 * Turns clicks, drags and key presses into fake X input events. After each press, release or move,
 * settle pushes the requests to the server and runs the host's message loop, so these calls block
 * while the plug-in reacts. Mouse actions move the pointer first, because a button event carries
 * no position of its own. The display is borrowed and must outlive the driver.
 */
#include "InputDriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // Long enough for the plug-in's event loop to read and handle an event
    // (and for its components to repaint) before the next one.
    constexpr int eventGapMs = 15;
    constexpr int dragSteps = 12;
}

InputDriver::InputDriver (_XDisplay* d, unsigned long w, MessageLoop loop)
    : display (d), window (w), runMessageLoop (std::move (loop))
{
}

bool InputDriver::isAvailable (_XDisplay* d)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor) == True;
}

void InputDriver::settle (int milliseconds)
{
    // XSync waits until the server has processed the requests, so the events are already out when
    // the loop starts running.
    XSync (display, False);
    runMessageLoop (milliseconds);
}

void InputDriver::moveTo (int x, int y)
{
    // XTest moves the pointer in screen coordinates.
    int screenX = 0, screenY = 0;
    Window child = 0;
    const Window root = DefaultRootWindow (display);
    // Translated anew on each call, so a window that has moved on the screen since the last event
    // is still hit at the right place.
    XTranslateCoordinates (display, window, root, x, y, &screenX, &screenY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), screenX, screenY, CurrentTime);
    settle (eventGapMs);
}

void InputDriver::button (bool down)
{
    XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
    settle (eventGapMs);
}

void InputDriver::click (int x, int y)
{
    moveTo (x, y);
    button (true);
    button (false);
}

void InputDriver::drag (int x, int y, int dx, int dy)
{
    moveTo (x, y);
    button (true);
    // Each point is computed from the start, so rounding errors do not add up and the last step
    // lands exactly on (dx, dy). With dx = 100 the offsets run 8, 17, 25 and so on up to 100.
    for (int i = 1; i <= dragSteps; ++i)
        moveTo (x + (int) std::lround ((double) dx * i / dragSteps), y + (int) std::lround ((double) dy * i / dragSteps));
    button (false);
}

bool InputDriver::pressKey (unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode (display, (KeySym) keysym);
    if (code == 0)
        return false;

    // A character on the key's second level (capitals, most punctuation) needs Shift.
    const bool shifted = XkbKeycodeToKeysym (display, code, 0, 0) != (KeySym) keysym
                      && XkbKeycodeToKeysym (display, code, 0, 1) == (KeySym) keysym;
    const KeyCode shift = XKeysymToKeycode (display, XK_Shift_L);
    if (shifted && shift == 0)
        return false;

    // Shift has to be down before the key and come up after it. On a key with 'a' on its first
    // level and 'A' on its second, 'A' is shifted and 'a' is not.
    if (shifted)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    settle (eventGapMs);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);
    settle (eventGapMs);
    return true;
}

bool InputDriver::type (const std::string& text, std::string& error)
{
    for (const char c : text)
    {
        // Printable ASCII characters are their own keysyms.
        if (! pressKey ((unsigned long) (unsigned char) c))
        {
            // The characters before this one have already been typed.
            error = std::string ("no key of this keyboard types '") + c + "'";
            return false;
        }
    }
    return true;
}

bool InputDriver::key (const std::string& name)
{
    const KeySym keysym = name == "return"    ? XK_Return
                        : name == "escape"    ? XK_Escape
                        : name == "tab"       ? XK_Tab
                        : name == "backspace" ? XK_BackSpace
                                              : NoSymbol;
    // An unknown name gives NoSymbol and returns false without sending an event.
    return keysym != NoSymbol && pressKey (keysym);
}
