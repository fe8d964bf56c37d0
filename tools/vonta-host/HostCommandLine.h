#pragma once

#include <string>
#include <utility>
#include <vector>

// One action on an open editor, in window coordinates (from the view's top-left).
struct EditorStep
{
    enum class Kind { drag, click, type, key, wait, shot };

    Kind kind = Kind::wait;
    int x = 0, y = 0;     // drag, click: where the button goes down
    int dx = 0, dy = 0;   // drag: how far the pointer moves before the button comes up
    int milliseconds = 0; // wait
    std::string text;     // type: the text; key: the key's name; shot: the PNG file

    bool operator== (const EditorStep& other) const
    {
        return kind == other.kind && x == other.x && y == other.y && dx == other.dx && dy == other.dy
            && milliseconds == other.milliseconds && text == other.text;
    }
};

// The command line of vonta-host, checked as far as it can be without the plug-in.
struct HostCommandLine
{
    enum class Command { help, info, render, editor };

    Command command = Command::help;
    std::string bundle;

    // render and editor
    std::string eventsPath, outPath, stateInPath;

    // render
    double sampleRate = 0.0;
    std::vector<int> blockSizes;
    long long numFrames = 0;
    std::string stateOutPath;
    std::vector<std::pair<int, float>> parameters; // host parameter index, normalised value; in order given

    // editor
    int width = 0, height = 0; // 0: the size the view asks for
    bool measure = false;
    std::vector<EditorStep> steps; // in order given

    // The keys --key knows.
    static const std::vector<std::string>& keyNames();
    static constexpr int longestWaitMs = 600000;

    static const char* usage();

    // On failure returns false and sets error to a message for the user.
    static bool parse (const std::vector<std::string>& arguments, HostCommandLine& result, std::string& error);
};
