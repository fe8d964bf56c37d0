#pragma once

#include <functional>
#include <string>

struct _XDisplay;

// Mouse and keys as a person sends them, through the X server (the XTest
// extension): they reach whichever window lies under the pointer or holds the
// focus, the plug-in's own included. Coordinates are a window's (from its
// top-left). Between events the host's message loop runs for a moment, so the
// plug-in takes each event in before the next arrives.
class InputDriver
{
public:
    using MessageLoop = std::function<void (int milliseconds)>;

    InputDriver (_XDisplay* display, unsigned long window, MessageLoop runMessageLoop);

    static bool isAvailable (_XDisplay* display);

    void click (int x, int y);

    // The button goes down at (x, y), the pointer moves by (dx, dy) in steps,
    // and the button comes up there.
    void drag (int x, int y, int dx, int dy);

    // Key presses for each character; false, with error set, for a character
    // no key of the keyboard makes.
    bool type (const std::string& text, std::string& error);

    // "return", "escape", "tab" or "backspace".
    bool key (const std::string& name);

private:
    void moveTo (int x, int y);
    void button (bool down);
    bool pressKey (unsigned long keysym);
    void settle (int milliseconds);

    _XDisplay* display;
    unsigned long window;
    MessageLoop runMessageLoop;
};
