/*
 * Tests a knob that always uses the small face and the range scale. An archive is written to a
 * temporary folder, setup reads face, scale and caption font from it, and placeAt then derives the
 * bounds from the face. Further tests paint the knob and its caption separately, since renderLabel
 * draws into a Graphics supplied by the caller. Archives without the small images are covered too:
 * the knob must then stay 0 x 0 but keep its binding and caption settings.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaKnob.h"

using namespace widgettest;

namespace
{
// The six S scales, each of its own size so the test can tell which one was taken.
std::vector<ArchiveEntry> smallKnobEntries (int faceSize)
{
    std::vector<ArchiveEntry> entries {
        { "knob_S_front.png", pngOf (faceSize, faceSize, juce::Colours::red) },
        { "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") },
    };
    // The position in this list sets the image's width, 90 + m, so marks_range at index 3 is 93 px
    // wide, the number the test looks for.
    const char* marks[] = { "marks_grid", "marks_range-top-grid", "marks_range-top", "marks_range", "marks_top", "shadow" };

    for (int m = 0; m < 6; ++m)
        entries.push_back ({ std::string ("knob_S_") + marks[m] + ".png", pngOf (90 + m, 70, juce::Colours::black) });

    return entries;
}
} // namespace

TEST (TabulaKnob, SetupTakesTheSmallImagesAndAnOffsetCaption)
{
    struct Case
    {
        const char* what;
        std::vector<ArchiveEntry> entries;
        juce::Rectangle<int> placed;
        float scaleWidth;
        bool fonts;
    };
    // Half of 61 px truncates to 30, half of 80 is exactly 40. The third archive holds a face and
    // a scale of another size, which must not be used as a substitute.
    const std::vector<Case> cases {
        { "an odd face size halves down", smallKnobEntries (61), { 10, 20, 30, 30 }, 93, true },
        { "an even face size halves", smallKnobEntries (80), { 10, 20, 40, 40 }, 93, true },
        { "only other sizes in the archive", { { "knob_M_front.png", pngOf (80, 80, juce::Colours::red) },
                                               { "knob_M_marks_range.png", pngOf (90, 90, juce::Colours::red) } },
          { 10, 20, 0, 0 }, 0, false },
        { "an empty archive", {}, { 10, 20, 0, 0 }, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        AssetArchive archive (folder.write ("a.vma", makeArchive (c.entries)));
        RecordingDelegate delegate;

        TabulaKnob knob;
        knob.setup (&delegate, archive, "AIR");
        // Checked before placeAt, which would otherwise hide bounds already set by setup.
        EXPECT_TRUE (knob.getBounds().isEmpty()) << "setup leaves the bounds to placeAt";

        knob.placeAt (10.7f, 20.2f);
        EXPECT_EQ (knob.getBounds(), c.placed);

        EXPECT_EQ (knob.getParameterIndex(), 5);
        EXPECT_EQ (knob.getSizeIndex(), 1);
        EXPECT_EQ (knob.getMarksIndex(), 3);
        EXPECT_EQ (knob.imageSize.width, c.scaleWidth) << "the marks_range scale";
        EXPECT_EQ (knob.image.isValid(), c.scaleWidth > 0);
        EXPECT_EQ (knob.label, "AIR");
        EXPECT_TRUE (knob.showLabel);

        EXPECT_EQ (knob.textStyle.colour, 0xff4a4a4au);
        EXPECT_EQ (knob.textStyle.fontHeight, 24.0f);
        EXPECT_EQ (knob.textStyle.placement, VMPlacement::Bottom);
        EXPECT_EQ (knob.textStyle.offset, juce::Point<float> (0, 10));
        // Compares two booleans, so the cases without the font file also require that the caption
        // does not claim the Overpass typeface; height, colour and placement are expected either
        // way.
        EXPECT_EQ (knob.textStyle.font.getTypefaceName() == "Overpass", c.fonts);

        // Bound to the delegate: a refresh asks for parameter 5.
        delegate.values[5] = 0.25f;
        EXPECT_TRUE (knob.refreshFromParameter (false));
        // Only the query from the refresh may be on record, so setup and placeAt must not have
        // touched the delegate.
        EXPECT_EQ (delegate.names(), (std::vector<std::string> { "get 5" }));
        EXPECT_EQ (knob.getValue(), 0.25f);
    }
}

TEST (TabulaKnob, SmallKnobTurnsItsFace)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", makeArchive (smallKnobEntries (80))));
    TabulaKnob knob;
    // A null delegate is enough here, as painting has to work without one.
    knob.setup (nullptr, archive, "AIR");
    knob.placeAt (0, 0);

    const auto image = paintComponent (knob);
    // The 80 px face gives a 40 x 40 knob, so (20, 20) is its centre, well away from blended
    // edges.
    EXPECT_EQ (pixel (image, 20, 20), 0xffff0000u) << "the face image, not the vector knob";
}

TEST (TabulaKnob, CaptionIsDrawnOnlyWhileShown)
{
    TempFolder folder;
    AssetArchive archive (folder.write ("a.vma", makeArchive (smallKnobEntries (80))));
    TabulaKnob knob;
    knob.setup (nullptr, archive, "AIR");

    for (bool shown : { true, false })
    {
        knob.showLabel = shown;
        juce::Image target (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        {
            juce::Graphics g (target);
            knob.renderLabel (g, { 0, 0, 80, 80 }, { 20, 20 });
        }

        if (! shown)
        {
            // renderLabel draws into an image of its own here, so a hidden caption must leave it
            // fully transparent.
            EXPECT_EQ (countVisiblePixels (target), 0);
            continue;
        }

        // Below the knob and 10 px further down: the caption box starts at
        // 20 + 80 + 10.
        EXPECT_GT (countVisiblePixels (target), 20);
        EXPECT_EQ (countVisiblePixels (target, { 0, 0, 200, 110 }), 0);
    }
}
