#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A plug-in's editor as a host shows it: JUCE's hosted VST3 editor, which asks
// the plug-in for its view (IPlugView) and attaches it to a native X window of
// its own, inside a top-level window on the display. The view's top-left is
// the top-level window's.
class EditorSession
{
public:
    // Null, with error set, when the plug-in has no editor or its view does not open.
    static std::unique_ptr<EditorSession> open (juce::AudioPluginInstance& instance, juce::String& error);

    ~EditorSession();

    // The top-level X window.
    unsigned long getWindow() const;

    // The plug-in's view, as it sized itself.
    juce::Rectangle<int> getViewBounds() const;

    // Asks the view for a size; the plug-in's size check may change it, and a
    // view that cannot be resized keeps its own. The window follows the view.
    void requestSize (int width, int height);

    // Runs the host's message loop, which also carries the plug-in's events.
    static void runMessageLoop (int milliseconds);

    EditorSession (const EditorSession&) = delete;
    EditorSession& operator= (const EditorSession&) = delete;

private:
    class Window;

    EditorSession() = default;
    void fitWindowToView();

    std::unique_ptr<Window> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
