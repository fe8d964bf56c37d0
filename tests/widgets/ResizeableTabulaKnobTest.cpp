/*
 * Takes a knob through setup, size changes, placement and painting, and checks which archive
 * images it picked up. The tests pack generated images into an archive in a temporary folder and
 * pass it to the knob through Fixture, which also supplies a delegate that records calls. Since no
 * two scales share a width, the knob's imageSize tells which one was loaded. Order matters:
 * setKnobSize changes face and scale at once, but the bounds follow only at the next placeAt.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/AssetArchive.h"
#include "widgets/KnobImageNames.h"
#include "widgets/ResizeableTabulaKnob.h"

#include <cmath>

using namespace widgettest;

namespace
{
// Faces of 2 x (20, 30, 40, 50) px, red; every scale of its own width,
// 100 + 10 x size + marks, so the test can tell them apart.
int faceSize (int s) { return 40 + 20 * s; }
// Marks stay below 10, so the last digit is the scale and the tens are the size: size 2 with marks
// 3 is 123 px wide.
float scaleWidth (int s, int m) { return (float) (100 + 10 * s + m); }

// A size passed as missingSize gets neither face nor scales. The default of -1 matches no size, so
// the archive is complete.
std::vector<ArchiveEntry> allKnobEntries (int missingSize = -1)
{
    std::vector<ArchiveEntry> entries {
        { "fonts/overpass-regular.ttf", fontFile ("Overpass_400Regular.ttf") },
        { "fonts/overpass-semibold.ttf", fontFile ("Overpass_600SemiBold.ttf") },
    };

    for (int s = 0; s < 4; ++s)
    {
        if (s == missingSize)
            continue;

        entries.push_back ({ knobFrontImageName (s).toStdString(), pngOf (faceSize (s), faceSize (s), juce::Colours::red) });

        for (int m = 0; m < 6; ++m)
            entries.push_back ({ knobMarksImageName (s, m).toStdString(), pngOf ((int) scaleWidth (s, m), 60, juce::Colours::black) });
    }

    return entries;
}

// Member order is part of the design: the archive is opened from a file in the folder, so the
// folder must be constructed first. The knob comes last and is therefore destroyed before the
// delegate and the archive it was set up with.
struct Fixture
{
    explicit Fixture (std::vector<ArchiveEntry> entries)
        : archive (folder.write ("a.vma", makeArchive (entries)))
    {
        knob.setup (6, &delegate, archive, "LOW");
    }

    TempFolder folder;
    AssetArchive archive;
    RecordingDelegate delegate;
    ResizeableTabulaKnob knob;
};

// Thresholds instead of an exact colour, so pixels blended by scaling or antialiasing still count
// as red.
bool isRed (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 100 && c.getBlue() < 100; }
} // namespace

TEST (ResizeableTabulaKnob, SetupStartsAtTheSmallestSizeWithTheGridScale)
{
    Fixture f (allKnobEntries());

    EXPECT_EQ (f.knob.getParameterIndex(), 6);
    EXPECT_EQ (f.knob.getSizeIndex(), 0);
    EXPECT_EQ (f.knob.getMarksIndex(), 0);
    EXPECT_EQ (f.knob.imageSize.width, scaleWidth (0, 0));
    EXPECT_EQ (f.knob.label, "LOW");
    EXPECT_TRUE (f.knob.getBounds().isEmpty());

    EXPECT_EQ (f.knob.textStyle.fontHeight, 24.0f) << "the regular caption";
    EXPECT_EQ (f.knob.textStyle.font.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ (f.knob.textStyle.offset, juce::Point<float> (0, 10));
    EXPECT_EQ (f.knob.textStyle.placement, VMPlacement::Bottom);

    f.knob.placeAt (3, 4);
    // The bounds are half the face in pixels: 40 px gives 20.
    EXPECT_EQ (f.knob.getBounds(), juce::Rectangle<int> (3, 4, 20, 20));

    f.delegate.values[6] = 0.75f;
    EXPECT_TRUE (f.knob.refreshFromParameter (false));
    // The delegate's record must hold just this one query, so setup and placeAt may not have read
    // the parameter.
    EXPECT_EQ (f.delegate.names(), (std::vector<std::string> { "get 6" }));
}

TEST (ResizeableTabulaKnob, EachSizeBringsItsFaceAndRangeScale)
{
    Fixture f (allKnobEntries());
    f.knob.placeAt (1, 2);

    // The order goes up, down and back to 2, so a size is also reached from a larger one and a
    // second time.
    for (int s : { 2, 3, 1, 0, 2 })
    {
        SCOPED_TRACE (s);
        const auto before = f.knob.getBounds();
        f.knob.setKnobSize (s);

        EXPECT_EQ (f.knob.getSizeIndex(), s);
        // setKnobSize switches to scale 3, whereas setup started with scale 0.
        EXPECT_EQ (f.knob.getMarksIndex(), 3);
        EXPECT_EQ (f.knob.imageSize.width, scaleWidth (s, 3));
        EXPECT_EQ (f.knob.getBounds(), before) << "the size changes at the next placeAt";
        // The caption stays the one setup chose, even at the large sizes.
        EXPECT_EQ (f.knob.textStyle.fontHeight, 24.0f);
        EXPECT_EQ (f.knob.label, "LOW");

        f.knob.placeAt (10.7f, 20.2f);
        // The position truncates, 10.7 to 10 and 20.2 to 20. The sides are half the face: size 3
        // has a 100 px face and becomes 50 x 50.
        EXPECT_EQ (f.knob.getBounds(), juce::Rectangle<int> (10, 20, faceSize (s) / 2, faceSize (s) / 2));

        // Sizes other than XS show the face itself.
        const auto image = paintComponent (f.knob);
        EXPECT_EQ (isRed (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2)), s != 0);
    }
}

TEST (ResizeableTabulaKnob, MissingAndInvalidSizes)
{
    Fixture f (allKnobEntries (2));

    // A size without images is still accepted; it clears the picture and gives an empty rectangle
    // at the requested position, rather than keeping the previous face.
    f.knob.setKnobSize (2);
    f.knob.placeAt (10, 20);
    EXPECT_EQ (f.knob.getBounds(), juce::Rectangle<int> (10, 20, 0, 0)) << "no M face, no size";
    EXPECT_FALSE (f.knob.image.isValid());
    EXPECT_EQ (f.knob.imageSize.width, 0.0f);

    // Sizes outside the four change nothing.
    f.knob.setKnobSize (3);
    for (int bad : { -1, 4 })
    {
        // An index out of range differs from a missing image: size 3 and its 133 px scale stay as
        // they were.
        f.knob.setKnobSize (bad);
        EXPECT_EQ (f.knob.getSizeIndex(), 3) << bad;
        EXPECT_EQ (f.knob.imageSize.width, scaleWidth (3, 3)) << bad;
    }

    // With no archive at all every knob stays 0 x 0.
    Fixture empty ({});
    for (int s = 0; s < 4; ++s)
    {
        empty.knob.setKnobSize (s);
        empty.knob.placeAt (5, 5);
        EXPECT_TRUE (empty.knob.getBounds().isEmpty()) << s;
    }
}

TEST (ResizeableTabulaKnob, ExtraSmallIsAlwaysTheVectorKnob)
{
    // A 40 x 40 knob: a light disc, a ring 18 px from the centre with a gap at the
    // pointer, and the pointer dot in the gap. The red XS face is never drawn.
    Fixture f (allKnobEntries());
    f.knob.setKnobSize (0);
    // Sets the bounds directly, because placeAt would make this size 20 x 20 and leave too few
    // pixels to tell dot, gap and ring apart.
    f.knob.setBounds (0, 0, 40, 40);

    // Angle 0 points straight up and grows clockwise, hence sine for x and a subtracted cosine for
    // y.
    const auto at = [] (float angle, float radius)
    {
        return juce::Point<float> (20 + radius * std::sin (angle), 20 - radius * std::cos (angle));
    };
    const auto read = [] (const juce::Image& image, juce::Point<float> p) { return image.getPixelAt ((int) p.x, (int) p.y); };

    for (float value : { 0.0f, 0.5f, 1.0f, 0.2f })
    {
        SCOPED_TRACE (value);
        f.knob.setValue (value, false);
        const auto image = paintComponent (f.knob);
        // 2.3561945 is three quarters of pi, so the pointer sweeps from -135 degrees at 0 through
        // the top at 0.5 to +135 degrees at 1. A value of 0.2 gives -0.6 of that, about -81
        // degrees.
        const float a = 2.3561945f * (2 * value - 1);

        int red = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                red += isRed (image.getPixelAt (x, y)) ? 1 : 0;
        EXPECT_EQ (red, 0);

        EXPECT_EQ (pixel (image, 20, 20), 0xfffafafau) << "the disc";
        EXPECT_LT (read (image, at (a, 18)).getRed(), 0xa0) << "the dot";
        // 0.15 rad at radius 18 is about 2.7 px to the side of the dot's centre, which lies in the
        // gap.
        EXPECT_GT (read (image, at (a + 0.15f, 18)).getRed(), 0xf0) << "the gap after the dot";
        EXPECT_GT (read (image, at (a - 0.15f, 18)).getRed(), 0xf0) << "the gap before the dot";

        for (float away : { 1.0f, 3.14159f, -1.0f })
            EXPECT_LT (read (image, at (a + away, 18)).getRed(), 0xe0) << "the ring " << away << " rad from the pointer";
    }
}
