// Stages as the sheet builds them: every widget placed at a size, painting
// something of its own, and the 2x stage painted at twice the resolution.

#include "GalleryTestSupport.h"

#include "widgets/AssetArchive.h"
#include "widgets/TabulaKnob.h"
#include "widgets/TabulaMeters.h"
#include "widgets/VMParameterComponent.h"

#include <cmath>

using namespace VontaGallery;
using namespace gallerytest;

namespace
{
const Subject allSubjects[] = { Subject::xyPad, Subject::horizontalFader, Subject::verticalFader, Subject::airKnob,
                                Subject::knobSizes, Subject::eqLarge, Subject::eqSmall, Subject::meters };

struct Archives
{
    AssetArchive built { VONTA_BUILT_ARCHIVE };
    AssetArchive none { juce::String() };
    AssetArchive& get (bool withAssets) { return withAssets ? built : none; }
};

CellSetup setupOf (Subject subject, bool withAssets)
{
    CellSetup setup { subject, Pose::rest, withAssets };
    setup.leftDb = setup.rightDb = 6.0f; // every LED lit
    return setup;
}
} // namespace

// Without its face image a knob would have no size and its vector fallback would
// never show; every widget must be placed at a size and paint over its backdrop.
TEST (GalleryStage, EveryWidgetHasASizeAndPaintsSomethingWithOrWithoutAssets)
{
    Archives archives;
    for (bool withAssets : { true, false })
        for (auto subject : allSubjects)
        {
            SCOPED_TRACE (juce::String (subjectInfo (subject).title) + ", " + subjectInfo (subject).detail
                          + (withAssets ? ", with assets" : ", without assets"));
            const auto setup = setupOf (subject, withAssets);
            auto stage = buildStage (setup, archives.get (withAssets));
            const auto painted = stage->paintAt (1.0f);
            const auto empty = drawEmptyStage (setup, 1.0f, archives.get (withAssets));

            int widgets = 0;
            for (auto* child : stage->getChildren())
            {
                if (dynamic_cast<VMParameterComponent*> (child) == nullptr && dynamic_cast<TabulaMeters*> (child) == nullptr)
                    continue;
                ++widgets;
                const auto bounds = child->getBounds();
                EXPECT_GT (bounds.getWidth(), 0);
                EXPECT_GT (bounds.getHeight(), 0);
                EXPECT_TRUE (stage->getLocalBounds().contains (bounds)) << bounds.toString();
                if (dynamic_cast<VMParameterComponent*> (child) != nullptr)
                    EXPECT_GE (bounds.getY(), tooltipBand) << "the band above the controls stays free";
                EXPECT_GE (countDifferences (painted.getClippedImage (bounds), empty.getClippedImage (bounds)), drawnPixels)
                    << "the widget at " << bounds.toString() << " paints nothing";
            }
            EXPECT_GT (widgets, 0);
        }
}

// The 2x stage is drawn anew at twice the resolution: seen at half size it is the
// 1x stage, yet it is not the 1x stage's pixels doubled.
TEST (GalleryStage, TwiceTheResolutionIsPaintedNotEnlarged)
{
    Archives archives;
    for (bool withAssets : { true, false })
        for (auto subject : allSubjects)
        {
            SCOPED_TRACE (juce::String (subjectInfo (subject).title) + ", " + subjectInfo (subject).detail
                          + (withAssets ? ", with assets" : ", without assets"));
            const auto setup = setupOf (subject, withAssets);
            auto stage = buildStage (setup, archives.get (withAssets));
            const auto one = stage->paintAt (1.0f);
            const auto two = stage->paintAt (2.0f);
            ASSERT_EQ (two.getWidth(), one.getWidth() * 2);
            ASSERT_EQ (two.getHeight(), one.getHeight() * 2);

            double error = 0.0;
            int notDoubled = 0;
            for (int y = 0; y < one.getHeight(); ++y)
                for (int x = 0; x < one.getWidth(); ++x)
                {
                    const auto p = one.getPixelAt (x, y);
                    float r = 0, g = 0, b = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                        {
                            const auto q = two.getPixelAt (2 * x + dx, 2 * y + dy);
                            r += q.getRed() / 4.0f;
                            g += q.getGreen() / 4.0f;
                            b += q.getBlue() / 4.0f;
                            if (q != p)
                                ++notDoubled;
                        }
                    error += std::abs (r - p.getRed()) + std::abs (g - p.getGreen()) + std::abs (b - p.getBlue());
                }
            const double meanError = error / (3.0 * one.getWidth() * one.getHeight());
            EXPECT_LT (meanError, 2.0) << "the 2x stage seen at half size is not the 1x stage";
            EXPECT_GT (notDoubled, drawnPixels * 4) << "the 2x stage is only the 1x stage enlarged";
        }
}

// Over the same backdrop, every widget drawn from an archive without entries
// shows its fallback, not the art.
TEST (GalleryStage, EveryWidgetLooksDifferentWithoutItsArt)
{
    Archives archives;
    for (auto subject : allSubjects)
    {
        SCOPED_TRACE (juce::String (subjectInfo (subject).title) + ", " + subjectInfo (subject).detail);
        auto withArt = buildStage (setupOf (subject, true), archives.built);
        auto without = buildStage (setupOf (subject, false), archives.none);
        withArt->composeBackground ({});
        without->composeBackground ({});
        const auto a = withArt->paintAt (1.0f), b = without->paintAt (1.0f);

        int compared = 0;
        for (auto* child : withArt->getChildren())
        {
            if (dynamic_cast<VMParameterComponent*> (child) == nullptr && dynamic_cast<TabulaMeters*> (child) == nullptr)
                continue;
            // The smallest knob size is drawn as a vector knob, art or none.
            if (auto* knob = dynamic_cast<TabulaKnob*> (child); knob != nullptr && knob->getSizeIndex() == 0)
                continue;
            const auto bounds = child->getBounds();
            EXPECT_GE (countDifferences (a.getClippedImage (bounds), b.getClippedImage (bounds)), drawnPixels)
                << "the widget at " << bounds.toString() << " looks the same without its art";
            ++compared;
        }
        EXPECT_GT (compared, 0);
    }
}
