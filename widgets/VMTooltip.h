#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/VMPlacement.h"

/**
    The small box that shows a parameter's value next to the control being dragged.
    It ignores the mouse, so a box over its control never takes the drag away. On
    showFor it moves into the nearest VMTooltipParent above its target, places
    itself beside the target and fades in on a 16 ms timer; the owner clears shown to
    fade it out again. The timer runs only while the box is fading or shown.
*/
class VMTooltip : public juce::Component, public juce::Timer
{
public:
    VMTooltip();
    ~VMTooltip() override;

    void paint (juce::Graphics& g) override;
    /** One fade step: up while shown, down otherwise; stops once fully faded out. */
    void timerCallback() override;

    virtual void paintBox (juce::Graphics& g);
    virtual void paintText (juce::Graphics& g);
    /** Places a width x height box next to target (margin away from its edge, the
        target's centre moved by offset), clears the text and starts fading in. A
        null target only marks the box shown and starts the timer. */
    virtual void showFor (juce::Component* target, int width, int height, VMPlacement placement,
                          float margin, juce::Point<float> offset, int justification);

    /** Stores the text and repaints the box; a running fade goes on. */
    void setText (const juce::String& newText);

    float outlineWidth = 0.5f;
    bool shown = false; // the owner clears it to fade the box out
    juce::String text;
    juce::uint32 textColour = 0xa0000000;
    juce::uint32 fillColour = 0xd0ffffe0;
    juce::uint32 outlineColour = 0xa0000000;
    juce::Font font;
    float alpha = 0.0f; // 0 to 1.5: the box stays opaque for a while once shown is cleared
    float fadeStep = 0.1f;
    float cornerRadius = 2.0f;
    int justification = juce::Justification::centred;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMTooltip)
};
