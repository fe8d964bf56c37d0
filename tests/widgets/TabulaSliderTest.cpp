/*
 * Checks a fader in two ways: what its setup leaves in the object, and which pixels it paints.
 * Both tests write an archive of small test images into a temporary folder, run setup from it on a
 * fresh fader for each case, and then read its fields or single pixels. The horizontal handle
 * image is blue and the vertical one green, so a wrong pick shows in the painting. The folder is
 * declared before the archive and so outlives it.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/TabulaSlider.h"

using namespace widgettest;

namespace
{
constexpr juce::uint32 track = 0xff868a8d;
constexpr juce::uint32 blue = 0xff0000ff;
constexpr juce::uint32 green = 0xff008000;

// The widths 10 and 7 differ, so the width of the chosen image alone tells which entry was taken.
std::vector<ArchiveEntry> handles()
{
    // Deliberately not the drawn sizes: the handle's size is fixed, not the image's.
    return {
        { "fader_handle_horizontal.png", pngOf (10, 10, juce::Colours::blue) },
        { "fader_handle_vertical.png", pngOf (7, 90, juce::Colours::green) },
        { "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") },
    };
}
} // namespace

TEST (TabulaSlider, SetupPicksTheHandleForTheOrientation)
{
    struct Case
    {
        bool horizontal;
        float handleWidth, handleHeight;
        int imageWidth;
    };

    for (const auto& c : { Case { true, 14, 42, 10 }, Case { false, 38, 18, 7 } })
    {
        SCOPED_TRACE (c.horizontal ? "horizontal" : "vertical");
        TempFolder folder;
        AssetArchive archive (folder.write ("a.vma", makeArchive (handles())));
        RecordingDelegate delegate;
        TabulaSlider fader;
        fader.setup (4, &delegate, archive, "DECAY", c.horizontal);

        EXPECT_EQ (fader.horizontal, c.horizontal);
        EXPECT_EQ (fader.handleWidth, c.handleWidth);
        EXPECT_EQ (fader.handleHeight, c.handleHeight);
        EXPECT_EQ (fader.handleImage.getWidth(), c.imageWidth);
        // Both images are loaded whatever the orientation; handleImage is the one picked from
        // them.
        EXPECT_TRUE (fader.horizontalHandleImage.isValid());
        EXPECT_TRUE (fader.verticalHandleImage.isValid());
        EXPECT_EQ (fader.trackThickness, 2.0f);
        EXPECT_FALSE (fader.useTrackImage);
        EXPECT_EQ (fader.getValue(), 0.5f);
        EXPECT_TRUE (fader.getBounds().isEmpty());

        EXPECT_FALSE (fader.image.isValid()) << "nothing of the fader goes into the background but its caption";
        EXPECT_EQ (fader.label, "DECAY");
        EXPECT_EQ (fader.textStyle.placement, VMPlacement::Bottom);
        EXPECT_EQ (fader.textStyle.offset, juce::Point<float>());
        EXPECT_EQ (fader.textStyle.fontHeight, 24.0f);
        EXPECT_EQ (fader.textStyle.colour, 0xff4a4a4au);
        EXPECT_EQ (fader.textStyle.font.getTypefaceName(), "Overpass");

        EXPECT_EQ (fader.getParameterIndex(), 4);
        // The fader still holds 0.5 here, so 0.125 can only arrive by a read from the delegate at
        // index 4.
        delegate.values[4] = 0.125f;
        EXPECT_TRUE (fader.refreshFromParameter (false));
        EXPECT_EQ (fader.getValue(), 0.125f);
    }
}

TEST (TabulaSlider, PaintsAFlatTrackUnderTheHandle)
{
    struct Probe
    {
        int x, y;
        juce::uint32 colour;
    };
    struct Case
    {
        const char* what;
        bool horizontal;
        bool withImages;
        float value;
        std::vector<Probe> probes;
    };
    // On the 32 x 174 vertical fader the track, 2 wide, starts at x = (32 - 2) / 2 = 15 and runs
    // from half a handle, y = 9, for 174 - 18 = 156 pixels. The handle travels the same 156
    // pixels: its top is at 156 for value 0 and at 0 for value 1. A probe colour of 0 means that
    // nothing was painted there.
    const std::vector<Case> cases {
        // Track (15, 9, 2, 156); handle (-3, 156, 38, 18).
        { "vertical at 0", false, true, 0.0f,
          { { 15, 100, track }, { 16, 100, track }, { 14, 100, 0 }, { 17, 100, 0 }, { 16, 7, 0 },
            { 0, 157, green }, { 30, 171, green }, { 16, 160, green }, { 0, 154, 0 } } },
        // Handle (-3, 0, 38, 18).
        { "vertical at 1", false, true, 1.0f,
          { { 0, 0, green }, { 30, 15, green }, { 0, 19, 0 }, { 16, 100, track }, { 16, 150, track }, { 16, 166, 0 } } },
        // Track (7, 15, 160, 2); handle (80, -5, 14, 42), its ends cut off by the bounds.
        { "horizontal at 0.5", true, true, 0.5f,
          { { 30, 15, track }, { 30, 16, track }, { 30, 14, 0 }, { 30, 17, 0 }, { 5, 16, 0 }, { 168, 16, 0 },
            { 80, 0, blue }, { 93, 31, blue }, { 79, 16, track }, { 94, 16, track }, { 79, 5, 0 }, { 94, 5, 0 } } },
        { "without handle images only the track", false, false, 0.0f,
          { { 16, 100, track }, { 16, 160, track }, { 0, 165, 0 }, { 5, 160, 0 } } },
    };

    for (const auto& c : cases)
    {
        TempFolder folder;
        // The conditional needs one type for both branches, hence the spelled-out empty vector.
        // Without handle images the pixel at (16, 160), green in the first case, shows the track.
        AssetArchive archive (folder.write ("a.vma", makeArchive (c.withImages ? handles() : std::vector<ArchiveEntry> {})));
        TabulaSlider fader;
        fader.setup (3, nullptr, archive, "L/R PHASE", c.horizontal);
        fader.setBounds (c.horizontal ? juce::Rectangle<int> (0, 0, 174, 32) : juce::Rectangle<int> (0, 0, 32, 174));
        fader.setValue (c.value, false);
        const auto image = paintComponent (fader);

        for (const auto& p : c.probes)
            EXPECT_EQ (pixel (image, p.x, p.y), p.colour) << c.what << " at " << p.x << ", " << p.y;
    }
}
