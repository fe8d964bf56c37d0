#pragma once

// What every fuzz target shares: how a broken promise is reported, scratch
// folders, and reading little-endian words.

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace FuzzSupport
{
    // A broken promise is a finding: abort, so libFuzzer keeps the input.
    [[noreturn]] inline void fail (const juce::String& what)
    {
        std::fprintf (stderr, "\nFUZZ CHECK FAILED: %s\n", what.toRawUTF8());
        std::fflush (stderr);
        std::abort();
    }

    inline void expect (bool condition, const juce::String& what)
    {
        if (! condition)
            fail (what);
    }

    // A folder of the process's own below TMPDIR, removed at exit.
    class ScratchFolder
    {
    public:
        explicit ScratchFolder (const char* purpose)
        {
            std::string pattern = (std::filesystem::temp_directory_path() / (std::string ("vonta-fuzz-") + purpose + "-XXXXXX")).string();
            if (mkdtemp (pattern.data()) == nullptr)
                fail ("cannot create a scratch folder below " + juce::String (std::filesystem::temp_directory_path().string()));
            path = pattern;
        }

        ~ScratchFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all (path, ignored);
        }

        juce::File file() const { return juce::File (path); }

    private:
        std::string path;
    };

    inline juce::uint32 wordAt (const void* data, size_t offset)
    {
        return juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + offset);
    }

    inline float floatAt (const void* data, size_t offset)
    {
        const juce::uint32 word = wordAt (data, offset);
        float value;
        std::memcpy (&value, &word, sizeof (value));
        return value;
    }

    inline bool isNormalised (float value) { return std::isfinite (value) && value >= 0.0f && value <= 1.0f; }

    // A value with its bit pattern, so NaNs and signed zeros can be told apart.
    inline juce::String describe (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return juce::String (value, 9) + " (0x" + juce::String::toHexString ((int) bits) + ")";
    }
}
