#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

/**
    Read-only, name-addressed reader of the editor's asset archive ("Assets.vma").

    Layout, all integers 32-bit little-endian, offsets from the start of the file:
      0            magic 'vmar' (bytes 72 61 6D 76)
      4            n, the number of entries (unsigned)
      8            24 reserved bytes
      32           n names of 64 bytes each, NUL-terminated
      32 + 64n     n signed offsets of the entries' data
      32 + 68n     n signed sizes of the entries' data
    The first 32 + 72n bytes are the index; entry data may lie anywhere after it.

    The file sits in a folder other programs can write, so every count, offset and
    size is checked against the file's real length: an index that does not fit
    leaves the archive without entries, and an entry that does not fit is missing.

    Fetched entries are cached until released or until the archive is destroyed.
    Message thread only.
*/
class AssetArchive
{
public:
    static constexpr std::uint32_t magic = 0x766D6172; // 'vmar'
    static constexpr int headerSize = 32;
    static constexpr int nameSize = 64;

    /** Opens the archive at an absolute path; an empty path, a missing or an
        unreadable file gives a closed archive without entries. */
    explicit AssetArchive (const juce::String& path);
    ~AssetArchive();

    /** The bytes of the named entry and, in size, their length; null and 0 when the
        archive holds no such entry. The pointer stays valid until releaseEntry for
        that name or the archive's destruction. */
    const void* getEntry (const char* name, int& size);

    /** Frees the cached bytes of a name; a name that is not cached is ignored. */
    void releaseEntry (const char* name);

    /** The image last decoded for a name, when it was decoded from exactly these
        bytes; sets found to false otherwise. loadAssetImage keeps each name's
        latest decode here, so that the many widgets loading one entry decode it
        once while a changed entry is still decoded afresh. */
    juce::Image findDecodedImage (const char* name, const void* bytes, int size, bool& found) const;
    void keepDecodedImage (const char* name, const void* bytes, int size, const juce::Image& image);

private:
    struct CachedEntry
    {
        char* data = nullptr; // owned, allocated with std::malloc
        int size = 0;
    };

    struct FreeDeleter
    {
        void operator() (void* p) const noexcept { std::free (p); }
    };

    static juce::String cacheKey (const char* name);
    bool readFully (void* destination, std::int64_t numBytes);
    std::uint32_t entryCount() const;

    juce::HashMap<juce::String, CachedEntry> cache;

    struct DecodedImage
    {
        juce::MemoryBlock bytes; // what it was decoded from
        juce::Image image;       // null when those bytes were refused
    };
    std::map<juce::String, DecodedImage> decodedImages;
    std::unique_ptr<juce::FileInputStream> stream;
    std::unique_ptr<char, FreeDeleter> index; // the first indexSize bytes of the file
    std::int64_t indexSize = 0;
    std::int64_t fileLength = 0;

    JUCE_DECLARE_NON_COPYABLE (AssetArchive)
};

/** The decoded image of an entry, or a null image when it is missing or is not a
    whole, undamaged PNG (see PngCheck). The entry's bytes are released afterwards,
    so a second load reads the file again; only when they are the bytes of the
    name's last decode is that decode shared instead of repeated. */
juce::Image loadAssetImage (AssetArchive& archive, const char* name);

/** A font on a typeface made from the entry's bytes, or a default font when the
    entry is missing. The bytes stay cached until the archive is destroyed. */
juce::Font loadAssetFont (AssetArchive& archive, const char* name);
