#pragma once

#include "HostCommandLine.h"

#include <string>

struct _XDisplay;

// vonta-host editor: the plug-in's editor open in a window on the X display,
// acted on as a person would, with pictures taken off the screen.
namespace EditorCommand
{
    // The display named by DISPLAY, opened before JUCE starts. It also installs
    // an X error handler that lets the program go on: Xlib's own ends the
    // process on the first error, and JUCE installs one only in applications.
    // Null, with why set, when there is no display.
    _XDisplay* openDisplay (std::string& why);
    void closeDisplay (_XDisplay* display);

    // The exit status.
    int run (const HostCommandLine& commandLine, _XDisplay* display);
}
