#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Painting, fonts, image codecs and child processes want JUCE initialised; no
// display is needed.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
