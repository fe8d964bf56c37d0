#pragma once

#include "Vst3Sdk.h"

#include <atomic>

// The host's own memory stream for a component's state: what the plug-in
// writes through IComponent::getState and reads through IComponent::setState,
// byte for byte, with nothing of the hosting library's around it.
class HostStateStream : public Steinberg::IBStream,
                        public Steinberg::ISizeableStream
{
public:
    HostStateStream() = default;
    explicit HostStateStream (const juce::MemoryBlock& initialData) : data (initialData) {}
    virtual ~HostStateStream() = default;

    const juce::MemoryBlock& getData() const noexcept { return data; }

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IBStream
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    // ISizeableStream
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    // A state larger than this is refused rather than grown into.
    static constexpr Steinberg::int64 maximumSize = (Steinberg::int64) 1 << 30;

    std::atomic<Steinberg::uint32> refCount { 1 };
    juce::MemoryBlock data;
    Steinberg::int64 position = 0;
};
