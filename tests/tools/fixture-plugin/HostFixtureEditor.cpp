/*
 * Lets a test act on the fixture through real controls and see the result. The slider drives Level
 * through its attachment, the button changes Tone directly, and the text field writes to a log
 * file. A timer polls the processor's note count and triggers the repaint that changes the
 * background.
 */
#include "HostFixtureEditor.h"

#include "HostFixtureProcessor.h"

HostFixtureEditor::HostFixtureEditor (HostFixtureProcessor& processor, juce::RangedAudioParameter& level,
                                      juce::RangedAudioParameter& t)
    : juce::AudioProcessorEditor (processor),
      fixture (processor),
      tone (t),
      attachment (level, slider)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (slider);

    text.setTabKeyUsedAsCharacter (true);
    text.onReturnKey = [this] { log ("return: " + text.getText()); };
    text.onEscapeKey = [this] { log ("escape: " + text.getText()); };
    addAndMakeVisible (text);

    button.onClick = [this]
    {
        // The gesture calls bracket the change so that a host sees one complete edit. From its
        // default of 0.25, Tone goes to 1, then to 0 on the next click.
        tone.beginChangeGesture();
        tone.setValueNotifyingHost (tone.getValue() < 0.5f ? 1.0f : 0.0f);
        tone.endChangeGesture();
    };
    addAndMakeVisible (button);

    // A host may resize it, unless VONTA_HOST_FIXTURE_FIXED_SIZE is set.
    const bool fixed = juce::SystemStats::getEnvironmentVariable ("VONTA_HOST_FIXTURE_FIXED_SIZE", {}).isNotEmpty();
    setResizable (! fixed, false);
    if (! fixed)
        setResizeLimits (300, 150, 4000, 4000);
    // Calls resized(), so it comes after the children have been added.
    setSize (initialWidth, initialHeight);
    startTimerHz (30);
}

void HostFixtureEditor::timerCallback()
{
    // Polled because notes arrive on the audio thread, where a component must not be touched. The
    // flag is never cleared, so there is one repaint at most; restoring a state with a positive
    // count also sets it off.
    if (! noteSeen && fixture.getNotesReceived() > 0)
    {
        noteSeen = true;
        repaint();
    }
}

void HostFixtureEditor::paint (juce::Graphics& g)
{
    g.fillAll (noteSeen ? juce::Colours::darkred : juce::Colours::darkslategrey);
}

void HostFixtureEditor::resized()
{
    // At 400 x 260 the slider is 200 high, the text field starts at y 210 and the button at (270,
    // 210).
    slider.setBounds (0, 0, getWidth(), getHeight() - 60);
    text.setBounds (10, getHeight() - 50, 240, 40);
    button.setBounds (getWidth() - 130, getHeight() - 50, 120, 40);
}

void HostFixtureEditor::log (const juce::String& what)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("VONTA_HOST_FIXTURE_LOG", {});
    if (path.isNotEmpty())
        juce::File (path).appendText (what + "\n", false, false, "\n");
}
