/*
 * Holds a widget's parameter value and carries it both ways between the widget and its delegate.
 * User input changes the value here first and is then reported; refreshFromParameter pulls the
 * delegate's value in the other direction. Drags are bracketed by a begin and an end call, tracked
 * by a flag so that the two stay paired.
 */
#include "widgets/VMParameterComponent.h"

// The pointer is not owned, so the delegate must outlive its use here or be replaced with nullptr
// first.
void VMParameterComponent::setDelegate (VMParameterDelegate* newDelegate)
{
    delegate = newDelegate;
}

void VMParameterComponent::setValue (float normalisedValue, bool shouldRepaint)
{
    value = normalisedValue;

    if (shouldRepaint)
        repaint();
}

void VMParameterComponent::setValueAndRepaint (float normalisedValue)
{
    // Goes through the virtual setValue, so a subclass that overrides only that one is still
    // reached from here and from setValueForParameter.
    setValue (normalisedValue, true);
}

float VMParameterComponent::getExtraValueA() const
{
    return 0.0f;
}

float VMParameterComponent::getExtraValueB() const
{
    return 0.0f;
}

float VMParameterComponent::getValue() const
{
    return value;
}

void VMParameterComponent::setParameterIndex (int index)
{
    // The shown value stays as it was until the next refresh or set.
    parameterIndex = index;
}

int VMParameterComponent::getParameterIndex() const
{
    return parameterIndex;
}

float VMParameterComponent::getDisplayValue() const
{
    return getValue();
}

void VMParameterComponent::setValueForParameter (int, float normalisedValue)
{
    setValueAndRepaint (normalisedValue);
}

void VMParameterComponent::noOpHookA() {}

bool VMParameterComponent::refreshFromParameter (bool notifyDelegate)
{
    // A widget outside a delegate's care has nothing to follow.
    if (delegate == nullptr)
        return false;

    // Index -1 goes through as well: the delegate answers for "no parameter".
    const float v = delegate->getParameterValue (parameterIndex);

    if (v == value)
        return false;

    setValueAndRepaint (v);

    // Sends the stored value rather than v, so an override of setValueAndRepaint that adjusts the
    // value has its result reported.
    if (notifyDelegate)
        delegate->setParameterValue (this, parameterIndex, value);

    return true;
}

void VMParameterComponent::noOpHookB() {}

void VMParameterComponent::refreshComponentTree (juce::Component* root)
{
    if (root == nullptr)
        return;

    // Walk a copy of the list, so a refresh that adds or moves children cannot
    // disturb the walk.
    const auto children = root->getChildren();

    for (auto* child : children)
    {
        // Passing false keeps a value just read from the delegate from being sent straight back to
        // it.
        if (auto* bound = dynamic_cast<VMParameterComponent*> (child))
            bound->refreshFromParameter (false);
        else
            refreshComponentTree (child);
    }
}

void VMParameterComponent::reportMouseEntered()
{
    if (delegate != nullptr)
        delegate->mouseEnteredParameter (this, parameterIndex);

    repaint();
}

void VMParameterComponent::reportMouseExited()
{
    if (delegate != nullptr)
        delegate->mouseExitedParameter (this, parameterIndex);

    repaint();
}

void VMParameterComponent::beginDragGesture (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // The starting point from which the subclasses' drag handlers measure their first step.
    lastMousePosition = e.getMouseDownPosition();

    if (delegate != nullptr)
    {
        delegate->beginParameterGesture (this, parameterIndex);
        // Set only when a delegate was told, so a release after a press without a delegate, or on
        // a disabled control, reports no end.
        gestureOpen = true;
    }
}

void VMParameterComponent::endDragGesture()
{
    if (! gestureOpen)
        return;

    // Cleared before the call, so a delegate that leads back here does not end the gesture twice.
    gestureOpen = false;

    if (delegate != nullptr)
        delegate->endParameterGesture (this, parameterIndex);
}

void VMParameterComponent::setMovedValue (float newValue)
{
    value = newValue;

    // Clamping comes before the report, so 1.08 reaches the delegate as 1. A NaN fails both
    // comparisons and passes through.
    if (value < 0.0f)
        value = 0.0f;

    if (value > 1.0f)
        value = 1.0f;

    if (delegate != nullptr)
        delegate->setParameterValue (this, parameterIndex, value);

    repaint();
}

void VMParameterComponent::moveValueByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const double step = e.mods.isAltDown() ? 0.02 : 0.2;
    // A deltaY of 0.25 moves the value by 0.05, or by 0.005 with Alt.
    setMovedValue ((float) ((double) value + (double) wheel.deltaY * step));
}

void VMParameterComponent::resetToDefaultValue()
{
    if (! isEnabled() || delegate == nullptr)
        return;

    value = delegate->getParameterDefaultValue (parameterIndex);
    // The change is sent between begin and end, so the delegate sees it as one complete gesture
    // with no drag needed.
    delegate->beginParameterGesture (this, parameterIndex);
    delegate->setParameterValue (this, parameterIndex, value);
    delegate->endParameterGesture (this, parameterIndex);
    repaint();
}
