#pragma once

#include <juce_core/juce_core.h>

class VMParameterComponent;

/**
    How a parameter-bound widget reaches its parameter. The index is the parameter's
    position in the product's table, or -1 for none; values are normalised 0 to 1.
    Every operation has a harmless default, so an owner overrides only what it needs.
*/
class VMParameterDelegate
{
public:
    virtual ~VMParameterDelegate() = default;

    virtual void setParameterValue (VMParameterComponent* sender, int index, float normalisedValue);
    virtual void mouseEnteredParameter (VMParameterComponent* sender, int index);
    virtual void mouseExitedParameter (VMParameterComponent* sender, int index);
    virtual void beginParameterGesture (VMParameterComponent* sender, int index);
    virtual void endParameterGesture (VMParameterComponent* sender, int index);
    virtual juce::String getParameterText (int index);
    virtual juce::String getParameterName (int index);
    virtual float getParameterDefaultValue (int index);
    virtual float getParameterValue (int index);
};
