/*
 * Writes a line to standard output for each parameter change and gesture the processor reports.
 * The object listens from its construction to its destruction, so the processor must outlive it.
 */
#include "ParameterLog.h"

#include <cstdio>

ParameterLog::ParameterLog (juce::AudioProcessor& p) : processor (p)
{
    processor.addListener (this);
}

ParameterLog::~ParameterLog()
{
    processor.removeListener (this);
}

void ParameterLog::print (const juce::String& line)
{
    // One call per line: the stream's own lock keeps lines from the audio and
    // message threads whole.
    std::fputs ((line + "\n").toRawUTF8(), stdout);
    // Flushed at once, because output to a pipe or file would otherwise wait in a buffer and not
    // show up as it happens.
    std::fflush (stdout);
}

void ParameterLog::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    // An index outside the parameter list still gets its line, with ? for the name.
    const auto& parameters = processor.getParameters();
    const juce::String name = juce::isPositiveAndBelow (index, parameters.size()) ? parameters[index]->getName (1024)
                                                                                 : juce::String ("?");
    char value[32];
    std::snprintf (value, sizeof (value), "%.6f", (double) newValue);
    print ("param " + juce::String (index) + " \"" + name + "\" = " + juce::String (value));
}

void ParameterLog::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    print ("gesture begin " + juce::String (index));
}

void ParameterLog::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    print ("gesture end " + juce::String (index));
}
