/*
 * Fills the component's whole area with its one fixed colour.
 */
#include "editor/ContentComponent.h"

void ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
