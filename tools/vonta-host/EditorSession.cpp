#include "EditorSession.h"

#include <cmath>

namespace juce
{
    // JUCE's own wait for the next message or event (juce_events, Linux): with
    // false it sleeps in poll until something arrives.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// The top-level window: nothing but the editor, at its top-left.
class EditorSession::Window : public juce::Component
{
public:
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }
};

std::unique_ptr<EditorSession> EditorSession::open (juce::AudioPluginInstance& instance, juce::String& error)
{
    std::unique_ptr<EditorSession> session (new EditorSession());
    // Asked once, as a host asks: the hosting's hasEditor would build a whole
    // editor of its own to find out, and throw it away.
    session->editor.reset (instance.createEditorIfNeeded());
    if (session->editor == nullptr)
    {
        error = "the plug-in has no editor, or its view did not open";
        return nullptr;
    }

    session->window = std::make_unique<Window>();
    session->window->setName (instance.getName()); // the window's title
    session->window->setOpaque (true);
    session->window->addAndMakeVisible (*session->editor);
    session->editor->setTopLeftPosition (0, 0);
    session->window->setSize (std::max (1, session->editor->getWidth()), std::max (1, session->editor->getHeight()));
    session->window->setTopLeftPosition (0, 0);
    session->window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    // Showing the window is what makes the hosted editor attach the plug-in's view.
    session->window->setVisible (true);
    session->fitWindowToView();
    return session;
}

EditorSession::~EditorSession()
{
    // The hosted editor detaches the view and tells the instance it is gone.
    if (window != nullptr && editor != nullptr)
        window->removeChildComponent (editor.get());
    editor.reset();
    window.reset();
}

unsigned long EditorSession::getWindow() const
{
    auto* peer = window->getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

juce::Rectangle<int> EditorSession::getViewBounds() const
{
    // The hosted editor keeps the view in its first child (the embedding
    // component), sized to what the view answered.
    if (auto* embedded = editor->getChildComponent (0))
        return embedded->getBounds();
    return editor->getLocalBounds();
}

void EditorSession::fitWindowToView()
{
    const auto view = getViewBounds();
    if (view.getWidth() > 0 && view.getHeight() > 0 && (editor->getWidth() != view.getWidth() || editor->getHeight() != view.getHeight()))
        editor->setSize (view.getWidth(), view.getHeight());
}

void EditorSession::requestSize (int width, int height)
{
    // The hosted editor passes a new size through the view's size check and
    // onSize when the view can be resized, and keeps the view's size when not.
    editor->setSize (width, height);
    fitWindowToView();
}

void EditorSession::runMessageLoop (int milliseconds)
{
    // Not runDispatchLoopUntil: when idle it wakes every millisecond, which a
    // host does not do and which would count in the idle load measured here.
    // The wait blocks instead, and a timer ends it when the time is up.
    struct Alarm : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } alarm;

    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    for (;;)
    {
        const double left = end - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0.0)
            break;
        alarm.startTimer (std::max (1, (int) std::ceil (left)));
        juce::dispatchNextMessageOnSystemQueue (false);
    }
}
