// An editor whose asset archive is missing or damaged still opens, lays out,
// follows its processor and paints, with every widget's fallback.

#include "EditorTestSupport.h"

#include "ArchiveTestReader.h"
#include "ControlTestSupport.h"
#include "WidgetTestSupport.h"
#include "widgets/PngCheck.h"
#include "widgets/TabulaMeters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editortest;

namespace
{
// The build's archive with every entry changed by damage (file, entry, its
// position in the index).
using Damage = std::function<void (juce::MemoryBlock&, const ArchiveTestEntry&, juce::uint32)>;

juce::MemoryBlock damagedArchive (const Damage& damage)
{
    auto file = builtArchiveBytes();
    // Read once from the intact bytes, so every damage call sees the original offsets and sizes
    // even after earlier calls changed the stored index.
    const auto index = readArchiveIndex (file);
    for (juce::uint32 i = 0; i < (juce::uint32) index.entries.size(); ++i)
        damage (file, index.entries[i], i);
    return file;
}

// The pointer goes into the block's own memory and is valid only until the block is resized.
juce::uint8* bytesOf (juce::MemoryBlock& file, const ArchiveTestEntry& e)
{
    return static_cast<juce::uint8*> (file.getData()) + e.offset;
}

// Stores a new size for entry i in the index.
void setSize (juce::MemoryBlock& file, juce::uint32 i, juce::int64 newSize)
{
    const auto count = readLittleEndian32 (file, 4);
    // The sizes form an array of their own, after 32 bytes and another 68 per entry. With 10
    // entries, the field of entry 3 starts at 32 + 680 + 12 = 724. The loop stores the low byte
    // first.
    auto* field = static_cast<juce::uint8*> (file.getData()) + 32 + 68 * (size_t) count + 4 * (size_t) i;
    for (int b = 0; b < 4; ++b)
        field[b] = (juce::uint8) (newSize >> (8 * b));
}

struct ArchiveCase
{
    // Also becomes the test's name suffix, so it must stay unique once everything but lower-case
    // letters and spaces is dropped.
    const char* what;
    DataFolder::Archive kind;
    // Left empty when there is no archive. Calling an empty std::function throws, so the test
    // checks it first.
    std::function<juce::MemoryBlock()> bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// struct's raw bytes.
void PrintTo (const ArchiveCase& c, std::ostream* os) { *os << c.what; }

// The cases that shorten entries change only the size in the index and leave the data in place.
// Taking the minimum with 40 keeps a shorter entry from growing past its own bytes.
const ArchiveCase archiveCases[] = {
    { "no archive", DataFolder::noArchive, {} },
    { "an empty file", DataFolder::archiveBytes, [] { return juce::MemoryBlock(); } },
    { "not an archive", DataFolder::archiveBytes, [] { return juce::MemoryBlock ("not an archive", 14); } },
    { "cut off inside its data", DataFolder::archiveBytes,
      [] { auto b = builtArchiveBytes(); b.setSize (b.getSize() / 2); return b; } },
    { "every entry cut short after its header", DataFolder::archiveBytes,
      [] { return damagedArchive ([] (juce::MemoryBlock& f, const ArchiveTestEntry& e, juce::uint32 i) { setSize (f, i, std::min<juce::int64> (e.size, 40)); }); } },
    { "every entry cut to half", DataFolder::archiveBytes,
      [] { return damagedArchive ([] (juce::MemoryBlock& f, const ArchiveTestEntry& e, juce::uint32 i) { setSize (f, i, e.size / 2); }); } },
    { "every entry's body overwritten", DataFolder::archiveBytes,
      [] {
          return damagedArchive ([] (juce::MemoryBlock& f, const ArchiveTestEntry& e, juce::uint32)
                                 {
                                     auto* p = bytesOf (f, e);
                                     // A PNG's signature (8 bytes) and IHDR chunk (25 bytes) fill
                                     // bytes 0 to 32, so its dimensions stay readable while the
                                     // rest is garbage. The pattern is fixed, which makes runs
                                     // repeatable: byte 33 becomes 4330 mod 256 = 234.
                                     for (juce::int64 i = 33; i < e.size; ++i)
                                         p[i] = (juce::uint8) (i * 131 + 7);
                                 });
      } },
    { "a flipped byte in every entry's middle", DataFolder::archiveBytes,
      [] {
          return damagedArchive ([] (juce::MemoryBlock& f, const ArchiveTestEntry& e, juce::uint32)
                                 {
                                     // An empty entry has no byte of its own, and index 0 would
                                     // hit whatever lies at its offset. An entry of 101 bytes gets
                                     // byte 50 inverted.
                                     if (e.size > 0)
                                         bytesOf (f, e)[e.size / 2] ^= 0xff;
                                 });
      } },
};
} // namespace

class EditorWithoutArt : public ::testing::TestWithParam<ArchiveCase>
{
};

TEST_P (EditorWithoutArt, OpensLaysOutAndPaints)
{
    const auto& c = GetParam();
    // Declared before the editor, so it is set up first and, as locals are destroyed in reverse
    // order, outlives it.
    const DataFolder data (c.kind, c.bytes ? c.bytes() : juce::MemoryBlock());
    OpenEditor open;
    auto& e = *open.editor;

    EXPECT_EQ (e.getWidth(), 1024);
    EXPECT_EQ (e.getHeight(), 335);
    // Fatal on a mismatch, because the controls below are fetched by their child index.
    ASSERT_EQ (open.content().getNumChildComponents(), (int) numChildren);

    // The second pass returns to the opening size, so the layout is exercised both shrinking and
    // growing.
    for (const auto size : { juce::Point<int> (570, 177), juce::Point<int> (1024, 335) })
    {
        e.setSize (size.x, size.y);
        open.processor.setPeaks (0.5f, 0.25f);
        // Called directly, so the editor takes up the new peaks without a running message loop.
        e.timerCallback();

        const auto shot = snapshot (e);
        // Fatal, since the pixel count below is measured against this size: at 570 by 177 more
        // than 50445 pixels must be visible.
        ASSERT_EQ (shot.getWidth(), size.x);
        // Some of the panel shows: the fill where no art is left, or the art.
        EXPECT_GT (widgettest::countVisiblePixels (shot), size.x * size.y / 2);
    }

    // A gesture shows the tooltip whatever its pictures.
    auto& knob = open.control<VMParameterComponent> (volumeChild);
    // The text is checked while the gesture is still open. Main Volume at 0.5 is 0.75 in its 0 to
    // 1.5 range, and 20 * log10 (0.75) rounds to -2.50 dB.
    e.beginParameterGesture (&knob, 0);
    e.setParameterValue (&knob, 0, 0.5f);
    EXPECT_EQ (e.tooltip->text, "-2.50 dB");
    e.endParameterGesture (&knob, 0);
    // The picture is discarded; this only makes the editor paint once more after the gesture.
    snapshot (e);
}

INSTANTIATE_TEST_SUITE_P (Archives, EditorWithoutArt, ::testing::ValuesIn (archiveCases),
                          [] (const ::testing::TestParamInfo<ArchiveCase>& info)
                          {
                              // GoogleTest accepts only letters, digits and underscores here, so
                              // "every entry's body overwritten" becomes
                              // "every_entrys_body_overwritten".
                              return juce::String (info.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz ")
                                  .replace (" ", "_").toStdString();
                          });

TEST (EditorWithoutArchive, ShowsTheFillAndTheFallbacks)
{
    const DataFolder data (DataFolder::noArchive);
    OpenEditor open;
    auto& e = *open.editor;

    // These confirm that no art was found, without which the fallback checks below would prove
    // nothing.
    EXPECT_FALSE (e.background.baseImage.isValid());
    EXPECT_FALSE (e.titleImage.isValid());
    EXPECT_FALSE (e.logoImage.isValid());
    EXPECT_FALSE (e.cornerImage.isValid());

    // Knobs without a face have no size; the pad and the faders keep theirs.
    EXPECT_TRUE (open.child (volumeChild).getBounds().isEmpty());
    EXPECT_EQ (open.child (xyPadChild).getBounds(), juce::Rectangle<int> (25, 57, 254, 254));

    const auto shot = snapshot (e);
    // An exact colour can be expected because no picture covers the plain fill at this point.
    EXPECT_EQ (widgettest::pixel (shot, 700, 60), 0xFFD3E6F2u);
    // The meters fall back to plain circles, unlit here.
    const auto meters = open.child (metersChild).getBounds();
    EXPECT_EQ (widgettest::pixel (shot, meters.getX() + 2, meters.getBottom() - 2), 0xff202020u);
}

// The art is decoded without the framework's PNG decoder: every image of the
// build's archive must come out exactly as that decoder gives it.
TEST (EditorArchiveArt, EveryImageDecodesAsTheFrameworkDecodesIt)
{
    const auto file = builtArchiveBytes();
    const auto index = readArchiveIndex (file);
    // A failed index read could leave few or no entries to compare, so the test stops here with
    // the reader's reason.
    ASSERT_TRUE (index.ok) << index.problem;

    int images = 0;
    for (const auto& e : index.entries)
    {
        if (! e.name.endsWithIgnoreCase (".png"))
            continue;
        ++images;
        const auto* bytes = static_cast<const char*> (file.getData()) + e.offset;
        const auto ours = PngCheck::decodePng (bytes, (size_t) e.size);
        // The stream refers to the archive's bytes without copying them, so both decoders read the
        // same memory and file must outlive it.
        juce::MemoryInputStream in (bytes, (size_t) e.size, false);
        const auto theirs = juce::PNGImageFormat().decodeImage (in);
        // The reference has to be valid first; comparing two failed decodes would say nothing
        // about the decoder.
        ASSERT_TRUE (theirs.isValid()) << e.name;
        EXPECT_TRUE (widgettest::sameImage (ours, theirs)) << e.name;
    }
    // Keeps the test from passing without a single comparison when the archive holds no PNG.
    EXPECT_GT (images, 0);
}
