#pragma once

#include <juce_core/juce_core.h>

// The few places where the product's file handling depends on the operating
// system. Everything that locates the product folder or replaces a file goes
// through here, so that each platform's rules live in one file.
namespace PlatformFiles
{
    // Name of the environment variable that replaces the machine-wide
    // application-data folder: tests, the offline tools and users without write
    // access to the system folder point the product at another folder with it.
    inline constexpr const char* dataRootVariable = "VONTA_DATA_ROOT";

    // The machine-wide application-data folder (JUCE's common application-data
    // directory: the all-users folder on Windows, /opt on Linux), or the folder
    // named by VONTA_DATA_ROOT when that variable is set and not empty. A relative
    // value is taken relative to the current working directory.
    juce::File getMachineDataFolder();

    // True only for an existing regular file (or a link to one): not a folder,
    // pipe, socket or device, which could hang or flood a reader.
    bool isRegularFile (const juce::File& file);

    // Whether folder, which need not exist yet, can hold a file named fileName:
    // the name against the file system's limit on names and the whole path
    // against its limit on paths, both as the system counts them.
    bool canHoldFileName (const juce::File& folder, const juce::String& fileName);

    // Renames source over target in one step, replacing an existing target file,
    // so that a reader sees either the old or the new file, never a mix or none.
    // Both must lie on the same volume. False when the rename failed; the target
    // is then untouched.
    bool replaceFileAtomically (const juce::File& source, const juce::File& target);
}
