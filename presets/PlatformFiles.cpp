/*
 * Turns bytes that arrive from the system, such as environment values, folder names and the
 * working folder, into text and files only after they pass a strict UTF-8 check, and wraps file
 * operations that differ between Windows and POSIX. Paths given from outside go through
 * fileFromOutsidePath, which relies on textFrom, isValidText and finally sequenceLength.
 * displayText shares that last step but substitutes bad bytes instead of refusing them. The
 * functions keep no state between calls. Failure is reported as nullopt, an empty file, an empty
 * list or false.
 */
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
 #include <cerrno>
 #include <cstdio>
 #include <dirent.h>
 #include <fnmatch.h>
 #include <pwd.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <cstdlib>
#include <limits>
#include <vector>

namespace PlatformFiles
{
    namespace
    {
        // The length of the well-formed UTF-8 sequence at bytes (RFC 3629: no
        // overlong form, no surrogate, nothing above U+10FFFF), 0 when there is
        // none. bytes is NUL-terminated, so no check reads past the end.
        int sequenceLength (const unsigned char* bytes)
        {
            const unsigned char lead = bytes[0];
            const auto within = [] (unsigned char b, unsigned char low, unsigned char high)
            {
                return b >= low && b <= high;
            };
            const auto continuation = [&] (unsigned char b) { return within (b, 0x80, 0xBF); };

            if (lead < 0x80)
                return 1;

            // The second byte decides: C3 A9 gives 2, while C3 followed by the terminating zero
            // gives 0, since zero is no continuation byte.
            if (within (lead, 0xC2, 0xDF))
                return continuation (bytes[1]) ? 2 : 0;

            if (within (lead, 0xE0, 0xEF))
            {
                // After E0 only A0..BF (shorter forms are overlong), after ED only
                // 80..9F (the rest are surrogates).
                const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
                const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
                // The tests run left to right and stop at the first failure, so bytes[2] is read
                // only when bytes[1] was not the terminator. E2 82 AC gives 3; ED A0 80 gives 0
                // because A0 lies above 9F.
                return within (bytes[1], low, high) && continuation (bytes[2]) ? 3 : 0;
            }

            if (within (lead, 0xF0, 0xF4))
            {
                // After F0 only 90..BF (overlong below), after F4 only 80..8F
                // (above U+10FFFF beyond).
                const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
                const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
                return within (bytes[1], low, high) && continuation (bytes[2]) && continuation (bytes[3]) ? 4 : 0;
            }

            return 0; // a stray continuation byte, C0, C1 or F5..FF
        }

       #if ! JUCE_WINDOWS
        // JUCE's expansion of a leading "~" reads the home folder as text: it
        // must be valid too.
        bool homeFolderIsValidText (const juce::String& path)
        {
            const passwd* account = nullptr;

            if (path == "~" || path.startsWith ("~/"))
            {
                // When HOME is set it alone decides; the account database is asked only without
                // it.
                if (const char* home = std::getenv ("HOME"))
                    return isValidText (home);

                account = getpwuid (getuid());
            }
            else
            {
                // For "~guest/x" this drops the tilde, cuts at the slash and looks up "guest".
                account = getpwnam (path.substring (1).upToFirstOccurrenceOf ("/", false, false).toRawUTF8());
            }

            // An unknown account or one without a folder offers no text to check, so it counts as
            // valid.
            return account == nullptr || account->pw_dir == nullptr || isValidText (account->pw_dir);
        }
       #endif
    }

    std::optional<juce::File> workingFolder()
    {
       #if JUCE_WINDOWS
        return juce::File::getCurrentWorkingDirectory();
       #else
        std::vector<char> buffer (1024);

        while (getcwd (buffer.data(), buffer.size()) == nullptr)
        {
            // ERANGE means only that the buffer is too small, so it doubles from 1024 to 2048,
            // 4096 and so on. Another error, such as a working folder that was deleted, would not
            // go away with more room and ends the loop.
            if (errno != ERANGE)
                return std::nullopt;

            buffer.resize (buffer.size() * 2);
        }

        if (auto text = textFrom (buffer.data()))
            return juce::File (*text);

        return std::nullopt;
       #endif
    }

    juce::File getMachineDataFolder()
    {
        const char* replacement = std::getenv (dataRootVariable);

        // An unset or empty variable selects the system's folder. One that is set but unusable
        // gives an empty juce::File, not the system's folder, so callers must expect an empty
        // path; listFolder and isRegularFile treat it as nothing there.
        if (replacement != nullptr && *replacement != 0)
            return fileFromOutsidePath (replacement).value_or (juce::File());

        return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    }

    bool isValidText (const char* bytes)
    {
        if (bytes == nullptr)
            return false;

        for (auto* b = reinterpret_cast<const unsigned char*> (bytes); *b != 0;)
        {
            const int length = sequenceLength (b);

            if (length == 0)
                return false;

            // The length is at least 1 and never spans the terminator, so the loop always advances
            // and stops at the zero.
            b += length;
        }

        // Everything above is stricter than JUCE's own check; asking it as well
        // keeps the two in step should JUCE's ever become stricter still.
        return juce::CharPointer_UTF8::isValidString (bytes, std::numeric_limits<int>::max());
    }

    std::optional<juce::String> textFrom (const char* bytes)
    {
        if (! isValidText (bytes))
            return std::nullopt;

        return juce::String::fromUTF8 (bytes);
    }

    // For showing only: the result may differ from the bytes given, so it cannot serve to find the
    // file again.
    juce::String displayText (const char* bytes)
    {
        if (bytes == nullptr)
            return {};

        std::string shown;

        for (auto* b = reinterpret_cast<const unsigned char*> (bytes); *b != 0;)
        {
            const int length = sequenceLength (b);

            if (length == 0)
            {
                shown += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
                // Skipping a single byte lets the next one start a sequence of its own. E2 82 41
                // becomes two replacement characters and then "A", so the readable letter
                // survives.
                ++b;
                continue;
            }

            shown.append (reinterpret_cast<const char*> (b), (size_t) length);
            b += length;
        }

        return juce::String::fromUTF8 (shown.c_str());
    }

    std::optional<juce::File> fileFromOutsidePath (const char* path)
    {
        const auto text = textFrom (path);

        if (! text)
            return std::nullopt;

       #if ! JUCE_WINDOWS
        // This must come before a juce::File is built from the text, because that is when the
        // tilde is expanded.
        if (text->startsWithChar ('~') && ! homeFolderIsValidText (*text))
            return std::nullopt;
       #endif

        // juce::File expects an absolute path; a relative one is resolved against the working
        // folder below, and refused when that folder is unknown.
        if (juce::File::isAbsolutePath (*text))
            return juce::File (*text);

        if (const auto working = workingFolder())
            return working->getChildFile (*text);

        return std::nullopt;
    }

    // Lists direct children only, in the order the system returns them; callers that need an order
    // must sort. kind combines juce::File's findDirectories and findFiles flags.
    juce::Array<juce::File> listFolder (const juce::File& folder, int kind, const juce::String& wildcard)
    {
        juce::Array<juce::File> result;

        // With the separator added, an empty path would name a root folder.
        if (folder.getFullPathName().isEmpty())
            return result;

        const auto parent = juce::File::addTrailingSeparator (folder.getFullPathName());

        const auto wanted = [kind] (bool isFolder)
        {
            return (kind & (isFolder ? juce::File::findDirectories : juce::File::findFiles)) != 0;
        };
        // Drops "." and "..", along with any longer run of dots. The parameter is generic because
        // names are wide characters on Windows and bytes elsewhere.
        const auto dotsAlone = [] (const auto* name)
        {
            for (; *name != 0; ++name)
                if (*name != '.')
                    return false;
            return true;
        };

       #if JUCE_WINDOWS
        WIN32_FIND_DATAW found {};
        const auto handle = FindFirstFileW ((parent + wildcard).toWideCharPointer(), &found);

        if (handle == INVALID_HANDLE_VALUE)
            return result;

        // FindFirstFileW has already delivered the first entry, so the body runs before the next
        // is fetched.
        do
        {
            // Names are UTF-16 there, and may hold unpaired surrogates, which
            // JUCE reads past.
            const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const auto* name = reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (found.cFileName);

            if (! dotsAlone (found.cFileName) && wanted (isFolder)
                && juce::CharPointer_UTF16::isValidString (name, (int) sizeof (found.cFileName)))
                result.add (juce::File::createFileWithoutCheckingPath (parent + juce::String (juce::CharPointer_UTF16 (name))));
        }
        while (FindNextFileW (handle, &found));

        FindClose (handle);
       #else
        DIR* dir = opendir (folder.getFullPathName().toRawUTF8());

        if (dir == nullptr)
            return result;

        const char* pattern = wildcard.toRawUTF8();

        while (const dirent* entry = readdir (dir))
        {
            const char* name = entry->d_name;

            // The validity test precedes the conversion to juce::String below. FNM_CASEFOLD
            // ignores case, so "*.TXT" matches "a.txt".
            if (dotsAlone (name) || ! isValidText (name) || fnmatch (pattern, name, FNM_CASEFOLD) != 0)
                continue;

            const auto path = parent + juce::String::fromUTF8 (name);
            struct stat info;
            // stat follows links: a link to a folder counts as a folder, and a broken link as a
            // file. info is read only after stat succeeded.
            const bool isFolder = stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);

            if (wanted (isFolder))
                result.add (juce::File::createFileWithoutCheckingPath (path));
        }

        closedir (dir);
       #endif

        return result;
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
        // A link to a regular file passes; a missing path, folder, pipe or device does not.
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

        // The root is its own parent, which ends the climb even if no folder on the way exists.
        while (! probe.isDirectory() && probe.getParentDirectory() != probe)
            probe = probe.getParentDirectory();

        // The pointer refers to text held by probe, so probe must not change while it is in use.
        const auto probePath = probe.getFullPathName().toRawUTF8();
        long nameMax = pathconf (probePath, _PC_NAME_MAX);
        long pathMax = pathconf (probePath, _PC_PATH_MAX);

        // pathconf gives -1 both on failure and where there is no fixed limit; common values then
        // stand in.
        if (nameMax <= 0)
            nameMax = 255;

        // With 255 and 4096, a name may take 255 bytes but a path only 4095. 128 two-byte letters
        // make 256 bytes and are refused.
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
        // rename swaps the target in one step but fails across file systems, so the source should
        // be written on the target's own. On failure the old target stays.
        return std::rename (source.getFullPathName().toRawUTF8(),
                            target.getFullPathName().toRawUTF8()) == 0;
       #endif
    }
}
