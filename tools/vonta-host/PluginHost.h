#pragma once

#include "OfflineRender.h"
#include "Vst3Module.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// One plug-in instance loaded from a VST3 bundle through JUCE's VST3 hosting and
// driven only through the VST3 interfaces: the hosting library's processing
// calls for audio, events and parameters, and the component itself for buses,
// latency, tail and state. Everything but processing in real time runs on the
// calling (message) thread.
class PluginHost
{
public:
    struct Bus
    {
        bool audio = true;     // false: an event bus
        bool input = false;
        int index = 0;
        juce::String name;
        int channelCount = 0;
        bool main = true;      // false: auxiliary
        bool activeByDefault = false;
    };

    struct RenderSettings
    {
        double sampleRate = 48000.0;
        std::vector<int> blockSizes { 512 };
        long long numFrames = 0;
        std::vector<OfflineRender::MidiEvent> events; // sorted by frame
    };

    // Null, with error set to a sentence for the user, when the bundle cannot
    // be loaded or holds no audio processor class.
    static std::unique_ptr<PluginHost> load (const juce::File& bundle, juce::String& error);

    ~PluginHost();

    const Vst3Module& getModule() const noexcept { return *module; }
    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }

    std::vector<Bus> describeBuses() const;

    // Activates processing at a rate and maximum block size, or stops it; the
    // latency and tail a component reports depend on the processing set-up.
    // Offline is a host's export; otherwise blocks come at playing speed.
    void prepare (double sampleRate, int maximumBlockSize, bool offline = true);
    void release();
    int getLatencySamples() const;
    juce::uint32 getTailSamples() const;

    // The component's own state stream, through IComponent::getState / setState.
    bool saveComponentState (juce::MemoryBlock& state, juce::String& error) const;
    bool restoreComponentState (const juce::MemoryBlock& state, juce::String& error);

    // Receives each rendered block's left and right channel; false stops the render.
    using BlockSink = std::function<bool (const float* left, const float* right, int numFrames)>;

    // Plays the block schedule: each block of the schedule in turn (the last
    // one cut to the frames left), each event as a 3-byte MIDI message at its
    // offset within the block that contains its frame. The main output's first
    // two channels go to the sink (a mono output feeds both).
    bool render (const RenderSettings& settings, const BlockSink& sink, juce::String& error);

    PluginHost (const PluginHost&) = delete;
    PluginHost& operator= (const PluginHost&) = delete;

private:
    PluginHost() = default;

    // Declared so that the instance goes first and the module last.
    std::unique_ptr<Vst3Module> module;
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
};
