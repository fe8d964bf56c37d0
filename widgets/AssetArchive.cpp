#include "widgets/AssetArchive.h"

#include "widgets/PngCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
std::uint32_t readLittleEndian (const void* bytes) noexcept
{
    return juce::ByteOrder::littleEndianInt (bytes);
}

// Each entry contributes its 64-byte name, a 4-byte offset and a 4-byte size.
constexpr std::int64_t bytesPerEntry = AssetArchive::nameSize + 4 + 4;
} // namespace

AssetArchive::AssetArchive (const juce::String& path)
{
    if (path.isEmpty())
        return;

    const juce::File file (path);

    if (! file.exists())
        return;

    stream = file.createInputStream();

    if (stream == nullptr)
        return;

    // From here on the archive is open; it holds no entries unless the whole index
    // can be read.
    fileLength = stream->getTotalLength();

    std::uint8_t header[8] = {};

    if (! readFully (header, sizeof (header)) || readLittleEndian (header) != magic)
        return;

    // 64-bit arithmetic: a count near 2^32 must not wrap into a small index.
    const auto count = (std::int64_t) readLittleEndian (header + 4);
    const auto size = (std::int64_t) headerSize + bytesPerEntry * count;

    if (size > std::numeric_limits<std::int32_t>::max() || size > fileLength)
        return;

    // Bounded by the real file length; a failed allocation only leaves the archive
    // without entries.
    std::unique_ptr<char, FreeDeleter> buffer (static_cast<char*> (std::malloc ((size_t) size)));

    if (buffer == nullptr || ! stream->setPosition (0) || ! readFully (buffer.get(), size))
        return;

    index = std::move (buffer);
    indexSize = size;
}

AssetArchive::~AssetArchive()
{
    for (juce::HashMap<juce::String, CachedEntry>::Iterator it (cache); it.next();)
        std::free (it.getValue().data);

    cache.clear();
    index.reset();
    indexSize = 0;
    stream.reset();
}

juce::String AssetArchive::cacheKey (const char* name)
{
    // Names compare byte for byte, so the key maps every byte to one character
    // instead of decoding the name as UTF-8 (which could merge different names).
    juce::String key;

    for (auto* p = reinterpret_cast<const unsigned char*> (name); *p != 0; ++p)
        key += (juce::juce_wchar) *p;

    return key;
}

bool AssetArchive::readFully (void* destination, std::int64_t numBytes)
{
    auto* out = static_cast<char*> (destination);

    while (numBytes > 0)
    {
        const auto chunk = (int) juce::jmin (numBytes, (std::int64_t) std::numeric_limits<int>::max());
        const int got = stream->read (out, chunk);

        if (got <= 0)
            return false;

        out += got;
        numBytes -= got;
    }

    return true;
}

std::uint32_t AssetArchive::entryCount() const
{
    if (index == nullptr || indexSize < headerSize || readLittleEndian (index.get()) != magic)
        return 0;

    return readLittleEndian (index.get() + 4);
}

const void* AssetArchive::getEntry (const char* name, int& size)
{
    size = 0;

    if (name == nullptr)
        return nullptr;

    const auto key = cacheKey (name);

    if (cache.contains (key))
    {
        const auto& cached = cache.getReference (key);
        size = cached.size;
        return cached.data;
    }

    const std::uint32_t count = entryCount();

    if (count == 0)
        return nullptr;

    // A stored name holds at most 63 bytes before its NUL, so a longer request
    // can never match.
    const size_t nameLength = ::strnlen (name, (size_t) nameSize);

    if (nameLength >= (size_t) nameSize)
        return nullptr;

    const char* base = index.get();
    const auto* names = base + headerSize;
    const auto* offsets = names + (size_t) nameSize * count;
    const auto* sizes = offsets + (size_t) 4 * count;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto* stored = names + (size_t) nameSize * i;

        // A stored name without its NUL is no name at all: it matches nothing.
        if (std::memchr (stored, 0, (size_t) nameSize) == nullptr)
            continue;

        if (std::memcmp (stored, name, nameLength + 1) != 0)
            continue;

        // The first entry of that name decides; if its data do not lie within the
        // file, or cannot be read in full, the entry is missing.
        const auto offset = (std::int64_t) (std::int32_t) readLittleEndian (offsets + 4 * (size_t) i);
        const auto length = (std::int64_t) (std::int32_t) readLittleEndian (sizes + 4 * (size_t) i);

        if (offset < 0 || length < 0 || offset + length > fileLength)
            return nullptr;

        // At least one byte, so an empty entry still has a distinct, valid pointer.
        auto* data = static_cast<char*> (std::malloc ((size_t) juce::jmax ((std::int64_t) 1, length)));

        if (data == nullptr)
            return nullptr;

        if (! stream->setPosition (offset) || ! readFully (data, length))
        {
            std::free (data);
            return nullptr;
        }

        cache.set (key, { data, (int) length });
        size = (int) length;
        return data;
    }

    return nullptr;
}

void AssetArchive::releaseEntry (const char* name)
{
    if (name == nullptr)
        return;

    const auto key = cacheKey (name);

    if (! cache.contains (key))
        return;

    std::free (cache.getReference (key).data);
    cache.remove (key);
}

juce::Image AssetArchive::findDecodedImage (const char* name, const void* bytes, int size, bool& found) const
{
    found = false;
    const auto it = decodedImages.find (cacheKey (name));
    if (it == decodedImages.end() || it->second.bytes.getSize() != (size_t) size
        || std::memcmp (it->second.bytes.getData(), bytes, (size_t) size) != 0)
        return {};
    found = true;
    return it->second.image;
}

void AssetArchive::keepDecodedImage (const char* name, const void* bytes, int size, const juce::Image& image)
{
    auto& kept = decodedImages[cacheKey (name)];
    kept.bytes.replaceAll (bytes, (size_t) size);
    kept.image = image;
}

juce::Image loadAssetImage (AssetArchive& archive, const char* name)
{
    int size = 0;
    const void* data = archive.getEntry (name, size);
    if (data == nullptr)
        return {};

    // The widgets draw their images and never write into them, so one decode can
    // serve every widget that loads the same bytes.
    bool found = false;
    juce::Image image = archive.findDecodedImage (name, data, size, found);
    if (! found)
    {
        // The archive is a file anyone can replace, and the framework's decoders
        // bring the process down on damaged bytes: a PNG is decoded under error
        // handling of our own, and anything else counts as missing.
        image = PngCheck::decodePng (data, (size_t) size);
        archive.keepDecodedImage (name, data, size, image);
    }
    archive.releaseEntry (name);
    return image;
}

namespace
{
    // JUCE builds a typeface from any bytes and then reads through the face that
    // FreeType could not make, or through a character map the face does not
    // have: a corrupt font in the archive would bring the host down. Such an
    // entry counts as missing instead.
    bool isUsableFontData (const void* data, int size)
    {
        if (size <= 0)
            return false;

        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return false;

        bool usable = false;
        FT_Face face = nullptr;
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
        {
            usable = face->num_charmaps > 0 && face->charmaps != nullptr
                     && face->ascender != face->descender;
            FT_Done_Face (face);
        }
        FT_Done_FreeType (library);
        return usable;
    }
}

juce::Font loadAssetFont (AssetArchive& archive, const char* name)
{
    int size = 0;
    const void* data = archive.getEntry (name, size);

    if (data == nullptr || ! isUsableFontData (data, size))
        return {};

    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}
