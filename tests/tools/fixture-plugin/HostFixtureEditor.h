#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class HostFixtureProcessor;

// The test plug-in's editor, laid out so that a test knows where to act:
//   a slider bound to Level across the top (0, 0) to (width, height - 60),
//   a text field at (10, height - 50), 240 x 40,
//   a button at (width - 130, height - 50), 120 x 40, which flips Tone between
//   0 and 1 as one gesture.
// Return and Escape in the text field append "return: TEXT" or "escape: TEXT"
// to the file named by VONTA_HOST_FIXTURE_LOG (tab is typed into the text).
// The background is dark slate grey, and dark red once a note-on has reached
// the processor.
// 400 x 260 at first; any size from 300 x 150 up, or only 400 x 260 when
// VONTA_HOST_FIXTURE_FIXED_SIZE is set.
class HostFixtureEditor : public juce::AudioProcessorEditor,
                          private juce::Timer
{
public:
    static constexpr int initialWidth = 400;
    static constexpr int initialHeight = 260;

    HostFixtureEditor (HostFixtureProcessor& processor, juce::RangedAudioParameter& level,
                       juce::RangedAudioParameter& tone);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void log (const juce::String& what);

    HostFixtureProcessor& fixture;
    bool noteSeen = false;
    juce::RangedAudioParameter& tone;
    juce::Slider slider;
    juce::SliderParameterAttachment attachment;
    juce::TextEditor text;
    juce::TextButton button { "Flip Tone" };
};
