#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Prints each parameter change and gesture that reaches the host from a hosted
// instance, one line each, as it arrives, from whichever thread it comes (the
// hosting library reports the plug-in's own output changes on the audio thread;
// a line's print there is short enough for a test tool):
//   param 3 "Wobble L/R Phase Offset" = 0.512345
//   gesture begin 3
//   gesture end 3
class ParameterLog : private juce::AudioProcessorListener
{
public:
    explicit ParameterLog (juce::AudioProcessor& processor);
    ~ParameterLog() override;

    ParameterLog (const ParameterLog&) = delete;
    ParameterLog& operator= (const ParameterLog&) = delete;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    static void print (const juce::String& line);

    juce::AudioProcessor& processor;
};
