#pragma once

#include "presets/PlatformFiles.h"
#include "presets/PresetLibrary.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{
    // Failures show the bytes rather than the block object.
    inline void PrintTo (const MemoryBlock& block, std::ostream* os)
    {
        *os << block.getSize() << " bytes: "
            << String::toHexString (block.getData(), (int) jmin ((size_t) 64, block.getSize()), 1)
            << (block.getSize() > 64 ? " ..." : "");
    }

    inline void PrintTo (const String& text, std::ostream* os) { *os << '"' << text << '"'; }

    inline void PrintTo (const StringArray& strings, std::ostream* os)
    {
        *os << "{ \"" << strings.joinIntoString ("\", \"") << "\" }";
    }
}

namespace PresetTestSupport
{
    inline const juce::String extension ("vontapreset");
    inline const juce::String groupId ("group.vellmarck.vonta");
    constexpr int legacySize = 36;

    // A data root of the test's own (tests run in parallel processes), made the
    // machine-wide application-data folder through the environment.
    class TemporaryDataRoot
    {
    public:
        TemporaryDataRoot()
        {
            root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("vonta-tests")
                       .getNonexistentChildFile ("presets-" + juce::String (getpid()) + "-", {}, false);
            root.createDirectory();
            setenv (PlatformFiles::dataRootVariable, root.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryDataRoot()
        {
            unsetenv (PlatformFiles::dataRootVariable);
            // Not juce::File::deleteRecursively: it never sees names of dots alone.
            std::error_code ignored;
            std::filesystem::remove_all (root.getFullPathName().toStdString(), ignored);
        }

        juce::File product() const { return root.getChildFile ("Vellmarck").getChildFile ("Vonta"); }
        juce::File factory() const { return product().getChildFile ("Factory Presets"); }
        juce::File factory (const juce::String& folder) const { return factory().getChildFile (folder); }
        juce::File user() const { return product().getChildFile ("User Presets"); }

        juce::File root;
    };

    // Names as a file system may hold them, byte for byte. Those that are not
    // UTF-8 (Latin-1 names from another system, stray bytes, an overlong "/",
    // an encoded surrogate) must never be listed nor become a juce::String,
    // which JUCE 7.0.5 overruns or decodes into other characters; UTF-8 names of
    // every length of character list as ever.
    struct OddName
    {
        const char* what;
        std::string bytes;
        bool isText;
    };

    inline const OddName oddNames[] = {
        { "Latin-1 a-grave at the end", "Voil\xe0", false },
        { "Latin-1 e-acute at the end", "Caf\xe9", false },
        { "a four-byte lead at the end", "Keys\xf0", false },
        { "a stray continuation byte first", "\x80Pad", false },
        { "a stray continuation byte last", "Pad\xbf", false },
        { "a UTF-16 byte-order mark", "\xff\xfeSoft", false },
        { "an overlong slash", "a\xc0\xaf" "b", false },
        { "an encoded surrogate", "x\xed\xa0\x80", false },
        { "two-byte characters", "Caf\xc3\xa9", true },
        { "three-byte characters", "\xe6\x97\xa5\xe6\x9c\xac", true },
        { "a four-byte character", "Keys \xf0\x9f\x8e\xb9", true },
    };

    inline void PrintTo (const OddName& name, std::ostream* os) { *os << name.what; }

    // Sets an environment variable, bytes as they are, for one scope; its
    // previous value, or its absence, comes back afterwards.
    class ScopedVariable
    {
    public:
        ScopedVariable (const char* variable, const std::string& value) : name (variable)
        {
            if (const char* old = std::getenv (name))
                previous = old;

            setenv (name, value.c_str(), 1);
        }

        ScopedVariable (const char* variable, const juce::String& value) : ScopedVariable (variable, value.toStdString()) {}
        ScopedVariable (const char* variable, const char* value) : ScopedVariable (variable, std::string (value)) {}

        ~ScopedVariable()
        {
            if (previous)
                setenv (name, previous->c_str(), 1);
            else
                unsetenv (name);
        }

    private:
        const char* name;
        std::optional<std::string> previous;
    };

    // Makes a folder, named by its bytes as they are, the working folder for one
    // scope.
    class ScopedWorkingFolder
    {
    public:
        explicit ScopedWorkingFolder (const std::string& folder) : previous (std::filesystem::current_path())
        {
            std::filesystem::create_directories (folder);
            std::filesystem::current_path (folder);
        }

        ~ScopedWorkingFolder() { std::filesystem::current_path (previous); }

    private:
        std::filesystem::path previous;
    };

    // Little-endian bytes of a u32.
    inline void appendU32 (juce::MemoryBlock& block, juce::uint32 value)
    {
        const juce::uint8 bytes[] = { (juce::uint8) value, (juce::uint8) (value >> 8),
                                      (juce::uint8) (value >> 16), (juce::uint8) (value >> 24) };
        block.append (bytes, sizeof (bytes));
    }

    // A 44-byte state: nine distinct float32 values from `first` on, then two
    // zero words.
    inline juce::MemoryBlock makeState (float first = 0.25f)
    {
        juce::MemoryBlock state;

        for (int i = 0; i < 9; ++i)
        {
            const float value = first + 0.05f * (float) i;
            juce::uint32 bits;
            std::memcpy (&bits, &value, 4);
            appendU32 (state, bits);
        }

        appendU32 (state, 0);
        appendU32 (state, 0);
        return state;
    }

    // A header written out by hand, followed by body.
    inline juce::MemoryBlock withHeader (const juce::MemoryBlock& body,
                                         juce::uint32 productTag = 0x566E7461,
                                         juce::uint32 formatVersion = 0x01000000,
                                         juce::int64 lengthAdjustment = 0)
    {
        juce::MemoryBlock file;
        appendU32 (file, 0x56656C6C);
        appendU32 (file, productTag);
        appendU32 (file, formatVersion);
        appendU32 (file, (juce::uint32) ((juce::int64) body.getSize() + 16 + lengthAdjustment));
        file.append (body.getData(), body.getSize());
        return file;
    }

    inline juce::MemoryBlock makePresetFile (float first = 0.25f) { return withHeader (makeState (first)); }

    inline juce::MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto byte = (juce::uint8) v;
            block.append (&byte, 1);
        }

        return block;
    }

    inline void writeFile (const juce::File& file, const juce::MemoryBlock& data)
    {
        file.getParentDirectory().createDirectory();

        if (data.isEmpty()) // replaceWithData would delete the file
            ASSERT_TRUE (file.create().wasOk()) << file.getFullPathName();
        else
            ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize())) << file.getFullPathName();
    }

    inline juce::MemoryBlock readFile (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // A name from disk as a test shows it: valid text as it is, otherwise every
    // byte above 0x7F as \xNN. No juce::String is ever made of the raw bytes.
    inline juce::String shownName (const std::string& bytes)
    {
        if (PlatformFiles::isValidText (bytes.c_str()))
            return juce::String::fromUTF8 (bytes.c_str());

        juce::String shown;

        for (const unsigned char b : bytes)
            shown += b < 0x80 ? juce::String::charToString ((juce::juce_wchar) b)
                              : "\\x" + juce::String::toHexString ((int) b).paddedLeft ('0', 2);

        return shown;
    }

    inline std::filesystem::path pathOf (const juce::File& file)
    {
        return std::filesystem::path (file.getFullPathName().toStdString());
    }

    // Writes data as the file at path, its bytes as they are, making its folders.
    inline void writeRawFile (const std::filesystem::path& path, const juce::MemoryBlock& data)
    {
        std::filesystem::create_directories (path.parent_path());
        std::ofstream out (path, std::ios::binary);
        out.write (static_cast<const char*> (data.getData()), (std::streamsize) data.getSize());
        ASSERT_TRUE (out.good()) << shownName (path.native());
    }

    // The same for a relative path of raw bytes ("/"-separated) in folder.
    inline void writeRawNamedFile (const juce::File& folder, const std::string& name, const juce::MemoryBlock& data)
    {
        writeRawFile (pathOf (folder) / name, data);
    }

    // Names of a folder's entries, sorted exactly, to see what a write left
    // behind. Listed without JUCE, so names that are not text are seen too.
    inline juce::StringArray entryNames (const juce::File& folder)
    {
        juce::StringArray names;
        std::error_code ignored;

        for (const auto& entry : std::filesystem::directory_iterator (pathOf (folder), ignored))
            names.add (shownName (entry.path().filename().native()));

        names.sort (false);
        return names;
    }

    // Every path below a folder, with each file's size, contents and inode, to
    // see that nothing was changed, replaced or renamed.
    inline juce::StringArray treeSnapshot (const juce::File& folder)
    {
        juce::StringArray lines;
        std::error_code ignored;

        for (const auto& entry : std::filesystem::recursive_directory_iterator (pathOf (folder), ignored))
        {
            struct stat info {};
            ::lstat (entry.path().c_str(), &info);
            auto line = shownName (entry.path().lexically_relative (pathOf (folder)).native())
                      + " inode " + juce::String ((juce::int64) info.st_ino);

            if (S_ISREG (info.st_mode))
            {
                std::ifstream in (entry.path(), std::ios::binary);
                const std::string contents ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
                line += " " + juce::String ((juce::int64) contents.size()) + " bytes, hash "
                      + juce::String::toHexString ((juce::int64) std::hash<std::string>() (contents));
            }

            lines.add (line);
        }

        lines.sort (false);
        return lines;
    }

    inline juce::StringArray presetNames (const PresetCategory& category)
    {
        juce::StringArray names;

        for (const auto& entry : category.presets)
            names.add (entry.name);

        return names;
    }

    inline juce::StringArray categoryNames (const PresetLibrary& library)
    {
        juce::StringArray names;

        for (const auto& category : library.getCategories())
            names.add (category.displayName);

        return names;
    }

    // What every operation must leave: indices that match positions, entries
    // that carry their category's index and user flag, one user category, last.
    inline void expectConsistent (const PresetLibrary& library)
    {
        const auto categories = library.getCategories();
        ASSERT_FALSE (categories.isEmpty());

        for (int i = 0; i < categories.size(); ++i)
        {
            const auto& category = categories.getReference (i);
            EXPECT_EQ (category.index, i);
            EXPECT_EQ (category.isUserCategory, i == categories.size() - 1) << category.displayName;

            for (int p = 0; p < category.presets.size(); ++p)
            {
                const auto& entry = category.presets.getReference (p);
                EXPECT_TRUE (entry.isValid);
                EXPECT_EQ (entry.index, p);
                EXPECT_EQ (entry.categoryIndex, i);
                EXPECT_EQ (entry.isUserPreset, category.isUserCategory);
                EXPECT_TRUE (juce::File (entry.filePath).existsAsFile()) << entry.filePath;
            }
        }
    }

    inline bool sameEntry (const PresetEntry& a, const PresetEntry& b)
    {
        return a.isValid == b.isValid && a.name == b.name && a.index == b.index
            && a.categoryIndex == b.categoryIndex && a.isUserPreset == b.isUserPreset && a.filePath == b.filePath;
    }

    // Lowers the process's file-size limit so that writes beyond it fail, as on
    // a full disk; the signal the kernel sends then is ignored meanwhile.
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            auto limit = previous;
            limit.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limit);
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    // Each test gets its own data root before the library is built.
    class LibraryTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<PresetLibrary> makeLibrary (int legacy = legacySize)
        {
            return std::make_unique<PresetLibrary> (extension, legacy, groupId);
        }

        TemporaryDataRoot data;
    };
}
