/*
 * Lets a delegate override nothing: reports are dropped, and values and defaults read as 0.
 */
#include "widgets/VMParameterDelegate.h"

void VMParameterDelegate::setParameterValue (VMParameterComponent*, int, float) {}
void VMParameterDelegate::mouseEnteredParameter (VMParameterComponent*, int) {}
void VMParameterDelegate::mouseExitedParameter (VMParameterComponent*, int) {}
void VMParameterDelegate::beginParameterGesture (VMParameterComponent*, int) {}
void VMParameterDelegate::endParameterGesture (VMParameterComponent*, int) {}

juce::String VMParameterDelegate::getParameterText (int)
{
    return "strVal";
}

juce::String VMParameterDelegate::getParameterName (int index)
{
    // The index is not checked: 3 gives "PAR3" and -1 gives "PAR-1".
    return "PAR" + juce::String (index);
}

float VMParameterDelegate::getParameterDefaultValue (int)
{
    return 0.0f;
}

float VMParameterDelegate::getParameterValue (int)
{
    // A widget refreshed against this default therefore moves to 0.
    return 0.0f;
}
