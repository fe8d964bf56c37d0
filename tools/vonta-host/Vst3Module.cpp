/*
 * Loads a VST3 bundle's shared object, takes its class factory and turns the factory's fixed-size
 * records into JUCE strings. open checks the bundle's form before loading anything, then fills in
 * a module object step by step. Each failure after that object exists returns early and leaves the
 * clean-up to the destructor, which undoes just the steps that were reached. describe relies on
 * the factory being set, which open ensures before it hands a module out.
 */
#include "Vst3Module.h"

#include "ToolSupport.h"

#include <cstring>
#include <limits>
#include <dlfcn.h>
#include <sys/utsname.h>

namespace
{
    using GetFactoryProc = Steinberg::IPluginFactory* (PLUGIN_API*) ();
    using ModuleEntryProc = bool (PLUGIN_API*) (void*);
    using ModuleExitProc = bool (PLUGIN_API*) ();

    // Fixed-size text fields from a plug-in need not be terminated.
    juce::String fromAscii (const char* text, size_t capacity)
    {
        // strnlen stops at the capacity, so a field filled to its last byte is not read past its
        // end.
        return juce::String::fromUTF8 (text, (int) strnlen (text, capacity));
    }

    juce::String hexOf (const Steinberg::TUID cid)
    {
        // A group size of 0 leaves out the spaces, so the 16 bytes become 32 digits in a row.
        return juce::String::toHexString (cid, (int) sizeof (Steinberg::TUID), 0).toUpperCase();
    }
}

// Copies the characters before the first zero, or all of the capacity when there is none, and adds
// a terminator of its own for JUCE's pointer type. The capacity counts 16-bit units, not bytes.
juce::String Vst3Module::fromUtf16 (const Steinberg::char16* text, size_t capacity)
{
    size_t length = 0;
    while (length < capacity && text[length] != 0)
        ++length;
    std::vector<juce::CharPointer_UTF16::CharType> terminated (text, text + length);
    terminated.push_back (0);
    return juce::String (juce::CharPointer_UTF16 (terminated.data()));
}

juce::File Vst3Module::sharedObjectFor (const juce::File& bundle)
{
    // On an x86_64 machine, Foo.vst3 leads to Contents/x86_64-linux/Foo.so. The same machine name
    // is assumed when uname fails.
    struct utsname names {};
    const juce::String machine = uname (&names) == 0 ? juce::String (names.machine) : juce::String ("x86_64");
    return bundle.getChildFile ("Contents")
                 .getChildFile (machine + "-linux")
                 .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

std::unique_ptr<Vst3Module> Vst3Module::open (const juce::File& bundle, juce::String& error)
{
    const juce::String path = bundle.getFullPathName();
    // The checks go from the general to the particular, so the message names the first thing that
    // is wrong: existence, then name, then kind.
    if (! bundle.exists())
    {
        error = "no such bundle: " + path;
        return nullptr;
    }
    if (! bundle.hasFileExtension (".vst3"))
    {
        error = path + " is not a VST3 bundle (its name must end in .vst3)";
        return nullptr;
    }
    if (! bundle.isDirectory())
    {
        error = path + " is not a VST3 bundle: on Linux a VST3 module is a folder";
        return nullptr;
    }

    const juce::File object = sharedObjectFor (bundle);
    if (! object.existsAsFile())
    {
        error = path + " is not a VST3 module: it holds no "
              + object.getRelativePathFrom (bundle);
        return nullptr;
    }
    // Loading a FIFO or a device would wait or read forever.
    juce::String why;
    // The largest possible limit means that size alone does not refuse a module.
    if (ToolSupport::checkInputFile (object, std::numeric_limits<juce::int64>::max(), why) != ToolSupport::InputFile::read)
    {
        error = "cannot load " + object.getFullPathName() + ": " + why;
        return nullptr;
    }

    // Created before the load, so that every return below unloads whatever has been loaded by
    // then.
    std::unique_ptr<Vst3Module> module (new Vst3Module());
    // Clears any earlier error, so the text read after a failed dlopen belongs to that call.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here, with a message, and not at its first call.
    // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    module->handle = dlopen (object.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle == nullptr)
    {
        const char* why = dlerror();
        error = "cannot load " + object.getFullPathName() + ": " + juce::String (why != nullptr ? why : "unknown error");
        return nullptr;
    }

    auto getFactory = (GetFactoryProc) dlsym (module->handle, "GetPluginFactory");
    if (getFactory == nullptr)
    {
        error = path + " is not a VST3 module: " + object.getFileName() + " exports no GetPluginFactory";
        return nullptr;
    }

    // Linux modules may do without ModuleEntry; when there is one it must succeed.
    if (auto entry = (ModuleEntryProc) dlsym (module->handle, "ModuleEntry"))
    {
        if (! entry (module->handle))
        {
            error = path + ": the module's ModuleEntry failed";
            return nullptr;
        }
        // Set only after success, so a module whose entry failed gets no ModuleExit call.
        module->entered = true;
    }

    module->factory = getFactory();
    if (module->factory == nullptr)
    {
        error = path + " is not a VST3 module: GetPluginFactory returned no factory";
        return nullptr;
    }
    return module;
}

// The order matters: the factory's code lives in the shared object, so it is released before
// ModuleExit, and the object is unloaded last. A module without ModuleEntry has entered false and
// skips the exit call.
Vst3Module::~Vst3Module()
{
    if (factory != nullptr)
        factory->release();
    if (handle != nullptr)
    {
        if (entered)
            if (auto exitModule = (ModuleExitProc) dlsym (handle, "ModuleExit"))
                exitModule();
        dlclose (handle);
    }
}

Vst3Module::FactoryInfo Vst3Module::describe() const
{
    using namespace Steinberg;
    FactoryInfo result;

    PFactoryInfo info {};
    // When this call fails, the strings stay empty and the flags 0, but the classes are still
    // listed.
    if (factory->getFactoryInfo (&info) == kResultOk)
    {
        result.vendor = fromAscii (info.vendor, sizeof (info.vendor));
        result.url = fromAscii (info.url, sizeof (info.url));
        result.email = fromAscii (info.email, sizeof (info.email));
        result.flags = info.flags;
    }

    // Either pointer may stay null, when the factory lacks that interface. owned takes over the
    // reference queryInterface added, and the smart pointers drop it on return.
    IPtr<IPluginFactory2> factory2;
    IPtr<IPluginFactory3> factory3;
    {
        void* p = nullptr;
        if (factory->queryInterface (IPluginFactory3::iid, &p) == kResultOk && p != nullptr)
            factory3 = owned (static_cast<IPluginFactory3*> (p));
        p = nullptr;
        if (factory->queryInterface (IPluginFactory2::iid, &p) == kResultOk && p != nullptr)
            factory2 = owned (static_cast<IPluginFactory2*> (p));
    }

    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        // The records are zeroed for each class, so nothing carries over from the one before.
        ClassInfo c;
        PClassInfoW w {};
        PClassInfo2 two {};
        PClassInfo one {};
        // The choice is made per class: a factory with the Unicode interface can still fail for
        // one index, which then falls back to the next interface.
        if (factory3 != nullptr && factory3->getClassInfoUnicode (i, &w) == kResultOk)
        {
            c.cid = hexOf (w.cid);
            c.cardinality = w.cardinality;
            c.category = fromAscii (w.category, sizeof (w.category));
            // The Unicode record mixes both kinds of text: name, vendor and versions are UTF-16
            // with sizes in characters, while category and sub-categories are single-byte fields.
            c.name = fromUtf16 (w.name, PClassInfo::kNameSize);
            c.hasExtendedInfo = true;
            c.classFlags = w.classFlags;
            c.subCategories = fromAscii (w.subCategories, sizeof (w.subCategories));
            c.vendor = fromUtf16 (w.vendor, PClassInfoW::kVendorSize);
            c.version = fromUtf16 (w.version, PClassInfoW::kVersionSize);
            c.sdkVersion = fromUtf16 (w.sdkVersion, PClassInfoW::kVersionSize);
        }
        else if (factory2 != nullptr && factory2->getClassInfo2 (i, &two) == kResultOk)
        {
            c.cid = hexOf (two.cid);
            c.cardinality = two.cardinality;
            c.category = fromAscii (two.category, sizeof (two.category));
            c.name = fromAscii (two.name, sizeof (two.name));
            c.hasExtendedInfo = true;
            c.classFlags = two.classFlags;
            c.subCategories = fromAscii (two.subCategories, sizeof (two.subCategories));
            c.vendor = fromAscii (two.vendor, sizeof (two.vendor));
            c.version = fromAscii (two.version, sizeof (two.version));
            c.sdkVersion = fromAscii (two.sdkVersion, sizeof (two.sdkVersion));
        }
        else if (factory->getClassInfo (i, &one) == kResultOk)
        {
            // The basic record has no vendor, version or flags, so hasExtendedInfo stays false and
            // tells a reader that those fields are unset.
            c.cid = hexOf (one.cid);
            c.cardinality = one.cardinality;
            c.category = fromAscii (one.category, sizeof (one.category));
            c.name = fromAscii (one.name, sizeof (one.name));
        }
        else
            continue;
        // A class that none of the three calls could describe is left out, so positions here may
        // differ from the factory's indices.
        result.classes.push_back (c);
    }
    return result;
}
