#pragma once

#include "Vst3Sdk.h"

#include <memory>
#include <vector>

// A VST3 module opened as a host opens one: the bundle's shared object for this
// machine is loaded, ModuleEntry is called and the factory taken. The destructor
// releases the factory, calls ModuleExit and unloads the object.
class Vst3Module
{
public:
    struct ClassInfo
    {
        juce::String cid;          // 32 hex digits
        int cardinality = 0;
        juce::String category;
        juce::String name;
        bool hasExtendedInfo = false; // the fields below came from the factory
        juce::uint32 classFlags = 0;
        juce::String subCategories;
        juce::String vendor;
        juce::String version;
        juce::String sdkVersion;
    };

    struct FactoryInfo
    {
        juce::String vendor, url, email;
        juce::int32 flags = 0;
        std::vector<ClassInfo> classes;
    };

    // A fixed-size UTF-16 field of the SDK's, which need not be terminated.
    static juce::String fromUtf16 (const Steinberg::char16* text, size_t capacity);

    // The shared object a bundle holds for this machine: Contents/<arch>-linux/<name>.so.
    static juce::File sharedObjectFor (const juce::File& bundle);

    // Null, with error set to a sentence for the user, when the bundle is missing
    // or not a VST3 module.
    static std::unique_ptr<Vst3Module> open (const juce::File& bundle, juce::String& error);

    ~Vst3Module();

    Steinberg::IPluginFactory& getFactory() const noexcept { return *factory; }

    // The factory's information and every class it registers, from the richest
    // class information the factory offers (IPluginFactory3, 2, then the first).
    FactoryInfo describe() const;

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    Vst3Module() = default;

    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};
