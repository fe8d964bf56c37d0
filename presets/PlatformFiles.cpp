#include "presets/PlatformFiles.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <cstdio>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace PlatformFiles
{
    juce::File getMachineDataFolder()
    {
        const auto replacement = juce::SystemStats::getEnvironmentVariable (dataRootVariable, {});

        if (replacement.isNotEmpty())
            return juce::File::getCurrentWorkingDirectory().getChildFile (replacement);

        return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    }

    bool isRegularFile (const juce::File& file)
    {
        const auto path = file.getFullPathName();

        if (path.isEmpty())
            return false;

       #if JUCE_WINDOWS
        const auto attributes = GetFileAttributesW (path.toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES
            && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
       #else
        struct stat info;
        return stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
       #endif
    }

    bool canHoldFileName (const juce::File& folder, const juce::String& fileName)
    {
        const auto path = folder.getFullPathName() + juce::File::getSeparatorString() + fileName;

       #if JUCE_WINDOWS
        // Names of up to 255 UTF-16 units, paths of up to 32767 (long-path form).
        const auto units = [] (const juce::String& text)
        {
            return juce::CharPointer_UTF16::getBytesRequiredFor (text.getCharPointer()) / 2;
        };
        return units (fileName) <= 255 && units (path) < 32767;
       #else
        // The limits belong to the file system the folder will be on: ask its
        // nearest ancestor that exists.
        auto probe = folder;

        while (! probe.isDirectory() && probe.getParentDirectory() != probe)
            probe = probe.getParentDirectory();

        const auto probePath = probe.getFullPathName().toRawUTF8();
        long nameMax = pathconf (probePath, _PC_NAME_MAX);
        long pathMax = pathconf (probePath, _PC_PATH_MAX);

        if (nameMax <= 0)
            nameMax = 255;

        if (pathMax <= 0)
            pathMax = 4096;

        // Both limits count bytes; the path's includes its terminating zero.
        return (long) fileName.getNumBytesAsUTF8() <= nameMax && (long) path.getNumBytesAsUTF8() < pathMax;
       #endif
    }

    bool replaceFileAtomically (const juce::File& source, const juce::File& target)
    {
        // Not juce::File::moveFileTo: it deletes the target before moving, and
        // falls back to copying, both of which can lose the old file.
       #if JUCE_WINDOWS
        return MoveFileExW (source.getFullPathName().toWideCharPointer(),
                            target.getFullPathName().toWideCharPointer(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
       #else
        return std::rename (source.getFullPathName().toRawUTF8(),
                            target.getFullPathName().toRawUTF8()) == 0;
       #endif
    }
}
