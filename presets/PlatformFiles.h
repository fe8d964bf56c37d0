#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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
    // named by VONTA_DATA_ROOT when that variable is set and not empty, resolved
    // as fileFromOutsidePath resolves it. When the value cannot be resolved, the
    // result is an empty File: the product then finds and writes nothing, rather
    // than using some other folder.
    juce::File getMachineDataFolder();

    //==========================================================================
    // Bytes from outside (names on disk, the environment, dialogs) as text.
    //
    // JUCE 7.0.5's strings count one length and copy another when they are made
    // from bytes that are not UTF-8, overrunning their buffer, and decode some
    // ill-formed sequences into other characters (an overlong "/"). So no such
    // bytes may ever become a juce::String: they are checked here first.

    // Whether the NUL-terminated bytes are well-formed UTF-8: what JUCE's own
    // check accepts, without the overlong forms and UTF-16 surrogates that it
    // lets through.
    bool isValidText (const char* bytes);

    // The bytes as a juce::String, or none when they are not valid text.
    std::optional<juce::String> textFrom (const char* bytes);

    // The bytes for a message: each byte that is not part of valid text shows
    // as U+FFFD.
    juce::String displayText (const char* bytes);

    // The current working folder, or none when it is gone or its path is not
    // valid text.
    std::optional<juce::File> workingFolder();

    // The file a path from outside names: an absolute path as it stands, with a
    // leading "~" expanded as JUCE expands it, a relative one taken from the
    // current working folder. None when the path, or the working or home folder
    // it is taken from, is not valid text (or the working folder is unknown).
    std::optional<juce::File> fileFromOutsidePath (const char* path);

    // The entries of folder of the given kind (juce::File::findFiles: everything
    // that is not a folder; findDirectories: folders) whose names match the one
    // wildcard as JUCE's directory iterator matches a single wildcard (ignoring
    // case), in the order the system gives them. Names of dots alone are never
    // listed, and names that are not valid text are left out without a trace:
    // they are never turned into a juce::String. Empty when the folder cannot
    // be read.
    juce::Array<juce::File> listFolder (const juce::File& folder, int kind, const juce::String& wildcard);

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
