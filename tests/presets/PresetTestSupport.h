#pragma once

#include "presets/PlatformFiles.h"
#include "presets/PresetLibrary.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sys/resource.h>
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

    // Names of a folder's entries, sorted exactly, to see what a write left behind.
    inline juce::StringArray entryNames (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        names.sort (false);
        return names;
    }

    // Every path below a folder, with each file's size, to see that nothing changed.
    inline juce::StringArray treeSnapshot (const juce::File& folder)
    {
        juce::StringArray lines;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            lines.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.getFileSize()));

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
