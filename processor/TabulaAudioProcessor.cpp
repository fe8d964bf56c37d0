/*
 * Passes the host's state requests to overridable hooks, whose base versions do nothing, and
 * measures output peaks. The audio callback raises two atomics while the take functions swap in
 * zero, so neither side needs a mutex.
 */
#include "processor/TabulaAudioProcessor.h"

#include "presets/PresetLibrary.h"

TabulaAudioProcessor::TabulaAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

// Defined here because the header only forward-declares PresetLibrary, and unique_ptr needs the
// complete type to delete it.
TabulaAudioProcessor::~TabulaAudioProcessor() = default;

void TabulaAudioProcessor::createPresetLibrary()
{
    // Two of these getters are pure virtual in this class, so its own constructor could not make
    // this call.
    presetLibrary = std::make_unique<PresetLibrary> (getPresetFileExtension(), getLegacyPresetSize(), getApplicationGroupId());
}

void TabulaAudioProcessor::writeState (juce::MemoryBlock&, bool) {}
void TabulaAudioProcessor::readState (const void*, int, bool) {}
void TabulaAudioProcessor::triggerNoteOn (int, float) {}
void TabulaAudioProcessor::triggerNoteOff (int, float) {}

void TabulaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeState (destData, false);
}

void TabulaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes, false);
}

namespace
{
    void raise (std::atomic<float>& peak, float value)
    {
        float current = peak.load (std::memory_order_relaxed);
        // A failed exchange reloads current, so a reset to zero by the reader in between leads to
        // a retry, not a lost peak.
        while (value > current && ! peak.compare_exchange_weak (current, value, std::memory_order_relaxed))
        {
        }
    }
}

void TabulaAudioProcessor::raiseOutputPeaks (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1)
        return;

    // Gathered in a local so the atomic is raised once per block. std::max keeps its first
    // argument against a NaN, which is thereby skipped.
    float left = 0.0f;
    const float* l = buffer.getReadPointer (0);
    for (int j = 0; j < n; ++j)
        left = std::max (left, std::abs (l[j]));
    raise (outputPeakLeft, left);

    if (buffer.getNumChannels() == 2)
    {
        float right = 0.0f;
        const float* r = buffer.getReadPointer (1);
        for (int j = 0; j < n; ++j)
            right = std::max (right, std::abs (r[j]));
        raise (outputPeakRight, right);
    }
    else
    {
        outputPeakRight.store (outputPeakLeft.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }
}
