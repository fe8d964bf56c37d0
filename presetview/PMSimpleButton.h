#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The image button of the preset bar and browser. It shows its normal, pressed or
    inactive image and reports a completed click to its delegate. Its own active
    flag stands in for the framework's enabled state: an inactive button ignores
    the mouse and shows its inactive image but stays an enabled component.

    The images are stored at twice the drawn size and scaled down when drawn.
*/
class PMSimpleButton : public juce::Component
{
public:
    /** The owner of a button; it tells its buttons apart by their addresses. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked (PMSimpleButton* button) = 0;
    };

    PMSimpleButton() = default;
    ~PMSimpleButton() override = default;

    /** Stores the images, the delegate and the drawn image size; neither repaints
        nor changes the active or pressed state. A size of 0 x 0 stretches the
        image over the whole button. */
    void setImages (juce::Image normal, juce::Image down, juce::Image disabled,
                    Delegate* delegate, float imageWidth, float imageHeight);

    /** The owners' rule for the active flag: store a changed value and repaint. */
    void setActive (bool shouldBeActive);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Whether the button accepts clicks; owners may read and write it directly,
        repainting the button when they change it. */
    bool active = true;

private:
    juce::String text; // drawn only by the fallback painting
    juce::Image normalImage;
    juce::Image downImage;
    juce::Image disabledImage;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    Delegate* delegate = nullptr;
    bool pressed = false; // a press that began on the active button is not released yet

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSimpleButton)
};
