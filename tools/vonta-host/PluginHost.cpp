/*
 * Loads a VST3 bundle, describes its buses, moves its state in and out, and renders it block by
 * block. Two routes lead to the same plug-in: the JUCE instance does the set-up and processing,
 * while the component and processor interfaces taken from it answer direct questions about buses,
 * latency, tail and state. A host comes from load complete or not at all, which is why the other
 * methods use these pointers unchecked.
 */
#include "PluginHost.h"

#include "HostStateStream.h"

#include <algorithm>

std::unique_ptr<PluginHost> PluginHost::load (const juce::File& bundle, juce::String& error)
{
    // Each early return below destroys the half-built host, so the destructor has to cope with a
    // null instance.
    std::unique_ptr<PluginHost> host (new PluginHost());
    host->module = Vst3Module::open (bundle, error);
    if (host->module == nullptr)
        return nullptr;

    const juce::String path = bundle.getFullPathName();
    juce::OwnedArray<juce::PluginDescription> descriptions;
    host->format.findAllTypesForFile (descriptions, path);
    if (descriptions.isEmpty())
    {
        error = path + " holds no audio processor class";
        return nullptr;
    }

    juce::String why;
    // Only the first class found is used. The rate and block size are starting values; prepare
    // passes the ones used for playing.
    host->instance = host->format.createInstanceFromDescription (*descriptions[0], 44100.0, 512, why);
    if (host->instance == nullptr)
    {
        error = "cannot create an instance of \"" + descriptions[0]->name + "\" from " + path
              + (why.isNotEmpty() ? ": " + why : juce::String());
        return nullptr;
    }

    // JUCE hands out the raw component through a visitor. If visitVST3Client is not called, the
    // pointer stays null and the load fails.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;
    host->instance->getExtensions (finder);
    host->component = finder.component;
    if (host->component == nullptr)
    {
        error = path + ": the instance exposes no VST3 component";
        return nullptr;
    }

    void* p = nullptr;
    // queryInterface returns a reference that is already counted, so owned takes it over without
    // adding another.
    if (host->component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, &p) == Steinberg::kResultOk && p != nullptr)
        host->processor = Steinberg::owned (static_cast<Steinberg::Vst::IAudioProcessor*> (p));
    if (host->processor == nullptr)
    {
        error = path + ": the component is not an audio processor";
        return nullptr;
    }
    return host;
}

PluginHost::~PluginHost()
{
    // The processor reference is given up before the instance it was taken from. The module member
    // is destroyed only after this body has run.
    processor = nullptr;
    if (instance != nullptr)
        instance->releaseResources();
    instance.reset();
}

std::vector<PluginHost::Bus> PluginHost::describeBuses() const
{
    using namespace Steinberg::Vst;
    std::vector<Bus> buses;
    for (const MediaType type : { (MediaType) kAudio, (MediaType) kEvent })
    {
        for (const BusDirection direction : { (BusDirection) kInput, (BusDirection) kOutput })
        {
            const Steinberg::int32 count = component->getBusCount (type, direction);
            for (Steinberg::int32 i = 0; i < count; ++i)
            {
                BusInfo info {};
                // A bus that gives no information is left out, so bus.index, not the place in the
                // list, is the plug-in's number for it.
                if (component->getBusInfo (type, direction, i, info) != Steinberg::kResultOk)
                    continue;
                Bus bus;
                bus.audio = type == kAudio;
                bus.input = direction == kInput;
                bus.index = (int) i;
                bus.name = Vst3Module::fromUtf16 (info.name, sizeof (info.name) / sizeof (info.name[0]));
                bus.channelCount = (int) info.channelCount;
                bus.main = info.busType == kMain;
                bus.activeByDefault = (info.flags & BusInfo::kDefaultActive) != 0;
                buses.push_back (bus);
            }
        }
    }
    return buses;
}

void PluginHost::prepare (double sampleRate, int maximumBlockSize, bool offline)
{
    // The offline flag has to be in place before prepareToPlay sets the plug-in up.
    instance->setNonRealtime (offline);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
}

void PluginHost::release()
{
    instance->releaseResources();
}

int PluginHost::getLatencySamples() const
{
    return (int) processor->getLatencySamples();
}

juce::uint32 PluginHost::getTailSamples() const
{
    // Stays unsigned because VST3 marks an endless tail with the largest 32-bit value, which would
    // become -1 in an int.
    return (juce::uint32) processor->getTailSamples();
}

bool PluginHost::saveComponentState (juce::MemoryBlock& state, juce::String& error) const
{
    // owned takes over the stream's first reference, so the stream is freed on return unless the
    // plug-in holds on to it. The caller's state is replaced only on success.
    auto stream = Steinberg::owned (new HostStateStream());
    if (component->getState (stream) != Steinberg::kResultOk)
    {
        error = "the plug-in did not give its state";
        return false;
    }
    state = stream->getData();
    return true;
}

bool PluginHost::restoreComponentState (const juce::MemoryBlock& state, juce::String& error)
{
    // The stream works on its own copy of the state and starts at position 0, ready to be read.
    auto stream = Steinberg::owned (new HostStateStream (state));
    if (component->setState (stream) != Steinberg::kResultOk)
    {
        error = "the plug-in refused the state";
        return false;
    }
    return true;
}

bool PluginHost::render (const RenderSettings& settings, const BlockSink& sink, juce::String& error)
{
    // The list must hold at least one size. The plug-in is prepared for the largest, so no block
    // may be longer.
    const int maximumBlock = *std::max_element (settings.blockSizes.begin(), settings.blockSizes.end());
    prepare (settings.sampleRate, maximumBlock);

    const int inputs = instance->getTotalNumInputChannels();
    const int outputs = instance->getMainBusNumOutputChannels();
    if (outputs < 1)
    {
        release();
        error = "the plug-in has no audio output";
        return false;
    }
    // Input and output share one buffer, which must fit the side with more channels: 4 in and 2
    // out need 4.
    const int channels = std::max (inputs, instance->getTotalNumOutputChannels());
    // With a single output channel, the sink gets that channel for both left and right.
    const int rightChannel = outputs > 1 ? 1 : 0;

    juce::AudioBuffer<float> storage (channels, std::max (1, maximumBlock));
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    const bool played = OfflineRender::forEachBlock (settings.blockSizes, settings.numFrames, settings.events,
                                                     [&] (long long start, int n,
                                                          const OfflineRender::MidiEvent* event,
                                                          const OfflineRender::MidiEvent* end)
    {
        // Refers to the samples in storage rather than allocating its own. The last block's output
        // is still there, so it is cleared to give the plug-in silent input.
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, n);
        block.clear();
        midi.clear();
        // Event times count from the block's start: frame 1000 in a block starting at 960 goes to
        // offset 40.
        for (; event != end; ++event)
            midi.addEvent (juce::MidiMessage (event->status, event->data1, event->data2), (int) (event->frame - start));

        instance->processBlock (block, midi);
        return sink (block.getReadPointer (0), block.getReadPointer (rightChannel), n);
    });

    // The plug-in was prepared above, so this path has to release it too.
    if (! played)
    {
        release();
        error = "writing the output failed";
        return false;
    }

    release();
    return true;
}
