#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Change messages travel through JUCE's message queue.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
