// The asset archive from any bytes on disk: every name in its index and the
// names the editor asks for are fetched, and loaded as an image and as a
// font. A fetch gives exactly the entry's bytes when they lie in the file and
// nothing otherwise; loading never brings the process down.

#include "FuzzSupport.h"

#include "widgets/AssetArchive.h"
#include "widgets/KnobImageNames.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace FuzzSupport;

namespace
{
    // Enough to reach every entry of a small archive without letting one
    // large index decide the run's speed.
    constexpr size_t maxNamesPerInput = 48;

    struct IndexEntry
    {
        std::string name;
        juce::int64 offset = 0, size = 0;
    };

    // The index as the file holds it: nothing unless all of it lies in the file.
    std::vector<IndexEntry> readIndex (const std::uint8_t* data, size_t length)
    {
        std::vector<IndexEntry> entries;
        if (length < 8 || wordAt (data, 0) != AssetArchive::magic)
            return entries;
        const juce::int64 count = wordAt (data, 4);
        const juce::int64 indexSize = AssetArchive::headerSize + 72 * count;
        if (indexSize > (juce::int64) length)
            return entries;

        for (juce::int64 i = 0; i < count; ++i)
        {
            const auto* field = reinterpret_cast<const char*> (data) + AssetArchive::headerSize + AssetArchive::nameSize * i;
            IndexEntry e;
            if (std::memchr (field, 0, (size_t) AssetArchive::nameSize) == nullptr)
                e.name.assign (field, (size_t) AssetArchive::nameSize); // no NUL: no name, never matched
            else
                e.name = field;
            e.offset = (juce::int32) wordAt (data, (size_t) (AssetArchive::headerSize + 64 * count + 4 * i));
            e.size = (juce::int32) wordAt (data, (size_t) (AssetArchive::headerSize + 68 * count + 4 * i));
            entries.push_back (e);
        }
        return entries;
    }

    const std::vector<std::string>& editorNames()
    {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n { "vonta/bg.png", "vonta/title.png", "vellma.png", "preset_bg_upper-right.png",
                                         "btn_presets_left_default.png", "scale9_panel.png", "vonta/eq_lines.png",
                                         "scale9_tooltip_box.png", "scale9_tooltip_arrow.png", "led_green.png",
                                         "fader_handle_horizontal.png", "xy_active.png",
                                         "fonts/overpass-regular.ttf", "fonts/overpass-semibold.ttf",
                                         "fonts/overpass-mono-semibold.ttf" };
            n.push_back (knobFrontImageName (1).toStdString());
            n.push_back (knobMarksImageName (1, 3).toStdString());
            return n;
        }();
        return names;
    }

    void expectFetch (AssetArchive& archive, const std::vector<IndexEntry>& index, const std::string& name,
                      const std::uint8_t* data, size_t length)
    {
        const IndexEntry* first = nullptr;
        if (name.size() < (size_t) AssetArchive::nameSize)
            for (const auto& e : index)
                if (e.name == name)
                {
                    first = &e;
                    break;
                }

        const bool inFile = first != nullptr && first->offset >= 0 && first->size >= 0
                            && first->offset + first->size <= (juce::int64) length;
        int size = -1;
        const void* bytes = archive.getEntry (name.c_str(), size);
        if (! inFile)
        {
            expect (bytes == nullptr && size == 0, "\"" + juce::String (name) + "\" was fetched though its entry "
                                                       + (first == nullptr ? "does not exist" : "lies outside the file"));
            return;
        }
        expect (bytes != nullptr && size == first->size
                    && std::memcmp (bytes, data + first->offset, (size_t) first->size) == 0,
                "\"" + juce::String (name) + "\" fetched " + juce::String (size) + " bytes, not the entry's "
                    + juce::String (first->size) + " at " + juce::String (first->offset));
        archive.releaseEntry (name.c_str());
    }

    void load (AssetArchive& archive, const std::string& name)
    {
        const juce::Image image = loadAssetImage (archive, name.c_str());
        if (image.isValid())
            expect (image.getWidth() > 0 && image.getHeight() > 0, "\"" + juce::String (name) + "\" decoded to an empty image");

        // Measuring text reads glyphs through the typeface, as the captions do.
        const juce::Font font = loadAssetFont (archive, name.c_str()).withHeight (14.0f);
        (void) font.getStringWidthFloat ("Vonta 0.5 dB Wobble");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static ScratchFolder folder ("archive");
    static const juce::File file = folder.file().getChildFile ("Assets.vma");
    expect (file.replaceWithData (data, size) || size == 0, "cannot write " + file.getFullPathName());

    const std::vector<IndexEntry> index = readIndex (data, size);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& e : index)
        if (names.size() < maxNamesPerInput && seen.insert (e.name).second)
            names.push_back (e.name);
    for (const auto& n : editorNames())
        if (seen.insert (n).second)
            names.push_back (n);

    AssetArchive archive (file.getFullPathName());
    for (const auto& name : names)
        expectFetch (archive, index, name, data, size);
    for (const auto& name : names)
        load (archive, name);
    return 0;
}
