#pragma once

// Helpers shared by the tests of the preset browser's widgets: recording
// delegates, the message pump for the text field, and images to tell which
// button image is drawn.

#include "ControlTestSupport.h"
#include "WidgetTestSupport.h"

#include "presetview/PMSimpleButton.h"

#include <string>
#include <vector>

namespace pmtest
{
/** Lets the framework's asynchronous notifications arrive. */
inline void pump (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

template <typename Type>
std::vector<Type*> childrenOf (juce::Component& component)
{
    std::vector<Type*> result;

    for (auto* child : component.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            result.push_back (typed);

    return result;
}

/** The names of the calls a widget made, in order. */
struct CallLog
{
    void add (std::string call) { calls.push_back (std::move (call)); }
    std::vector<std::string> calls;
};

/** Records the buttons that reported clicks. */
struct ClickRecorder : PMSimpleButton::Delegate
{
    void buttonClicked (PMSimpleButton* button) override { clicked.push_back (button); }
    std::vector<PMSimpleButton*> clicked;
};

/** Three images of one colour each, so a painted button shows which one it draws. */
inline constexpr juce::uint32 normalColour = 0xff2040ff, downColour = 0xffffff00, disabledColour = 0xff808080;

/** A button painted with the given images at the given bounds size, as reference. */
inline juce::Image paintedButton (juce::Image normal, juce::Image down, juce::Image disabled, float imageWidth,
                                  float imageHeight, int width, int height, bool active = true)
{
    PMSimpleButton button;
    button.setImages (normal, down, disabled, nullptr, imageWidth, imageHeight);
    button.setSize (width, height);
    button.active = active;
    return widgettest::paintComponent (button);
}

/** Whether the rectangle r of a painted image shows exactly the reference image. */
inline ::testing::AssertionResult showsImage (const juce::Image& painted, juce::Rectangle<int> r,
                                              const juce::Image& reference)
{
    if (reference.getWidth() != r.getWidth() || reference.getHeight() != r.getHeight())
        return ::testing::AssertionFailure() << "the reference is not the size of the area";

    for (int y = 0; y < r.getHeight(); ++y)
        for (int x = 0; x < r.getWidth(); ++x)
            if (widgettest::pixel (painted, r.getX() + x, r.getY() + y) != widgettest::pixel (reference, x, y))
                return ::testing::AssertionFailure() << "pixel (" << r.getX() + x << ", " << r.getY() + y << ") differs";

    return ::testing::AssertionSuccess();
}

/** Whether two images are equal pixel by pixel. */
inline ::testing::AssertionResult sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return ::testing::AssertionFailure() << "sizes differ";

    return showsImage (a, a.getBounds(), b);
}
} // namespace pmtest
