/*
 * Loads the archive at VONTA_BUILT_ARCHIVE on the first call of get() and parses its index, then
 * hands the same const copy to every later call. A lookup goes from name to entry to bytes to
 * image, and an unknown name gives an empty block.
 */
#pragma once

// The Assets.vma the build wrote, read once per test process.

#include "ArchiveTestReader.h"

#include <juce_graphics/juce_graphics.h>

struct BuiltArchive
{
    juce::MemoryBlock file;
    ArchiveTestIndex index;

    static const BuiltArchive& get()
    {
        static const BuiltArchive archive;
        return archive;
    }

    const ArchiveTestEntry* find (const juce::String& name) const
    {
        for (const auto& e : index.entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    juce::MemoryBlock bytesOf (const juce::String& name) const
    {
        const auto* e = find (name);
        return e != nullptr ? entryBytes (file, *e) : juce::MemoryBlock();
    }

    juce::Image image (const juce::String& name) const
    {
        const auto bytes = bytesOf (name);
        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    }

private:
    BuiltArchive()
    {
        // The index is parsed from these bytes, so the load comes first.
        juce::File (VONTA_BUILT_ARCHIVE).loadFileAsData (file);
        index = readArchiveIndex (file);
    }
};
