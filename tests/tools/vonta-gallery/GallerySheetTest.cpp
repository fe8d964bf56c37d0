// The sheet's layout, and the sheet the build drew from its own archive.

#include "GalleryTestSupport.h"

#include "widgets/AssetArchive.h"

#include <map>
#include <set>

using namespace VontaGallery;
using namespace gallerytest;

namespace
{
// Subject::meters is left out on purpose: its cells vary by level instead of by pose, so the tests
// below check them in loops of their own. The pose checks walk this list, so a control missing
// from it would go unchecked for its poses.
const Subject controlSubjects[] = { Subject::xyPad, Subject::horizontalFader, Subject::verticalFader, Subject::airKnob,
                                    Subject::knobSizes, Subject::eqLarge, Subject::eqSmall };

// Pairs the PNG the build wrote with a layout computed afresh in the test. The tests find a cell's
// pixels through that layout's rectangles alone, so a sheet drawn with another layout shows up as
// wrong sizes or wrong pixels.
struct BuiltSheet
{
    // A file that can't be read or decoded gives an invalid image here and no error, which is why
    // the tests assert isValid() before they cut cells out of it.
    juce::Image image = juce::ImageFileFormat::loadFrom (juce::File (VONTA_BUILT_GALLERY));
    AssetArchive archive { VONTA_BUILT_ARCHIVE };
    SheetLayout layout = layoutSheet();
};
} // namespace

TEST (GalleryLayout, HoldsEveryStateOfEveryWidgetAtBothScales)
{
    const auto layout = layoutSheet();
    ASSERT_FALSE (layout.cells.empty());
    const juce::Rectangle<int> sheet (layout.width, layout.height);

    for (size_t i = 0; i < layout.cells.size(); ++i)
    {
        const auto& cell = layout.cells[i];
        SCOPED_TRACE (describe (cell));
        const auto& info = subjectInfo (cell.setup.subject);
        EXPECT_EQ (cell.stageArea.getWidth(), (int) (info.stageWidth * cell.scale));
        EXPECT_EQ (cell.stageArea.getHeight(), (int) (info.stageHeight * cell.scale));
        EXPECT_EQ (cell.labelArea.getBottom(), cell.stageArea.getY()) << "the label sits right above its stage";
        EXPECT_FALSE (cell.label.isEmpty());

        // Each cell with its frame stays on the sheet and clear of every other.
        const auto whole = cell.labelArea.getUnion (cell.stageArea).expanded ((int) cell.scale);
        EXPECT_TRUE (sheet.contains (whole));
        // Starting at i + 1 compares a pair once and never a cell with itself; overlap is
        // symmetric, so the reverse order would add nothing.
        for (size_t j = i + 1; j < layout.cells.size(); ++j)
        {
            const auto& other = layout.cells[j];
            // Both rectangles are grown by their own scale, so the room needed depends on the
            // pair: two 1x cells must be at least 2 pixels apart, a 1x and a 2x cell 3, two 2x
            // cells 4. Frames that merely touch don't intersect.
            EXPECT_FALSE (whole.intersects (other.labelArea.getUnion (other.stageArea).expanded ((int) other.scale)))
                << "overlaps " << describe (other);
        }

        // The same cell at the other scale, twice or half the size.
        const float otherScale = cell.scale == 1.0f ? 2.0f : 1.0f;
        // Counted rather than searched for, because a second match is as wrong as none: 0 means
        // the cell is missing at the other scale, 2 that it was laid out twice there.
        int twins = 0;
        for (const auto& other : layout.cells)
            if (other.scale == otherScale && other.label == cell.label && other.setup.subject == cell.setup.subject
                && other.setup.pose == cell.setup.pose && other.setup.withAssets == cell.setup.withAssets
                && other.setup.leftDb == cell.setup.leftDb && other.setup.rightDb == cell.setup.rightDb)
                ++twins;
        EXPECT_EQ (twins, 1);
        // otherScale treats anything but 1 as if it were 2, so a cell at 3x could still find a
        // twin at 1x; this line is what rules out other scales.
        EXPECT_TRUE (cell.scale == 1.0f || cell.scale == 2.0f);
    }

    // Every control in every pose from the archive, and at rest without it; the
    // meters at several levels from silent to full, with and without assets.
    for (float scale : { 1.0f, 2.0f })
    {
        for (auto subject : controlSubjects)
        {
            // A set records which combinations of pose and assets occur, not how often; repeated
            // cells are the business of the twin count above.
            std::set<std::pair<Pose, bool>> seen;
            for (const auto& c : layout.cells)
                if (c.setup.subject == subject && c.scale == scale)
                    seen.insert ({ c.setup.pose, c.setup.withAssets });
            // Compared for equality, so an extra combination fails as well as a missing one: a
            // pressed cell without assets would have to be added here first.
            const std::set<std::pair<Pose, bool>> expected { { Pose::rest, true }, { Pose::pressed, true },
                                                             { Pose::disabled, true }, { Pose::tooltip, true },
                                                             { Pose::rest, false } };
            EXPECT_EQ (seen, expected) << subjectInfo (subject).title << " at " << scale << "x";
        }

        // The set drops repeated levels and keeps the rest in ascending order, so begin() below is
        // the quietest level and rbegin() the loudest. Only the left channel is collected, and
        // only from cells with assets.
        std::set<float> levels;
        int withoutAssets = 0;
        for (const auto& c : layout.cells)
            if (c.setup.subject == Subject::meters && c.scale == scale)
            {
                if (c.setup.withAssets)
                    levels.insert (c.setup.leftDb);
                else
                {
                    ++withoutAssets;
                    // twinOf matches both channels' levels exactly.
                    // CellsWithoutAssetsShowTheFallbacksNotTheArt relies on this, as it compares a
                    // cell with its twin and stops if there is none.
                    EXPECT_TRUE (twinOf (layout, c, true).has_value()) << "no-assets meters at a level also drawn with assets";
                }
            }
        EXPECT_GE (levels.size(), 3u);
        EXPECT_EQ (*levels.begin(), -100.0f);
        EXPECT_GT (*levels.rbegin(), 5.24f) << "a level that lights the top LED";
        EXPECT_GE (withoutAssets, 1);
    }
}

TEST (GallerySheet, TheBuildsSheetDecodesAtTheLayoutsSizeAndEveryCellShowsItsWidgetsAndLabel)
{
    BuiltSheet built;
    ASSERT_TRUE (built.image.isValid()) << VONTA_BUILT_GALLERY << " is missing or not a PNG";
    // The cell rectangles come from the layout and not from the PNG, so they only point at the
    // right pixels if the two agree on the size.
    EXPECT_EQ (built.image.getWidth(), built.layout.width);
    EXPECT_EQ (built.image.getHeight(), built.layout.height);

    for (const auto& cell : built.layout.cells)
        EXPECT_TRUE (cellShowsSomething (built.image, cell, built.archive));
}

// Cells marked "no assets" come from an archive without entries (over the bare
// panel colour), every other cell from the build's archive over its panel picture.
TEST (GallerySheet, EveryCellIsItsStageDrawnFromTheArchiveItsLabelNames)
{
    BuiltSheet built;
    ASSERT_TRUE (built.image.isValid());
    AssetArchive none { juce::String() };
    const auto panel = loadAssetImage (built.archive, "vonta/bg.png");
    // Without this stop, a panel that failed to load would be passed on as an invalid image, much
    // like the one the cells without assets get, and the failures below would point at the cells
    // instead of the panel.
    ASSERT_TRUE (panel.isValid());

    for (const auto& cell : built.layout.cells)
    {
        SCOPED_TRACE (describe (cell));
        // Checks both directions at once: a cell without assets must say so, and a cell with
        // assets must not.
        EXPECT_EQ (cell.label.contains ("no assets"), ! cell.setup.withAssets);
        auto stage = buildStage (cell.setup, cell.setup.withAssets ? built.archive : none);
        stage->composeBackground (cell.setup.withAssets ? panel : juce::Image());
        // The stage is painted again here and must match the sheet exactly: tolerance 0 counts a
        // pixel that is off by one in a single channel. A wrong size fails too, since
        // countDifferences then returns a whole image's worth of pixels.
        EXPECT_EQ (countDifferences (partOf (built.image, cell.stageArea), stage->paintAt (cell.scale), 0), 0);
    }
}

TEST (GallerySheet, CellsWithoutAssetsShowTheFallbacksNotTheArt)
{
    BuiltSheet built;
    ASSERT_TRUE (built.image.isValid());

    // Proves at the end that the loop compared something; a layout without such cells would
    // otherwise pass.
    int pairs = 0;
    for (const auto& cell : built.layout.cells)
    {
        if (cell.setup.withAssets)
            continue;
        SCOPED_TRACE (describe (cell));
        const auto twin = twinOf (built.layout, cell, true);
        ASSERT_TRUE (twin.has_value());
        const int differ = countDifferences (partOf (built.image, cell.stageArea), partOf (built.image, twin->stageArea));
        // The minimum grows with the area, thus with the square of the scale: 40 pixels at 1x, 160
        // at 2x.
        EXPECT_GE (differ, (int) ((float) drawnPixels * cell.scale * cell.scale));
        ++pairs;
    }
    EXPECT_GT (pairs, 0);
}

// A press moves the values (and lights the pad's active dot), a disabled control
// ignores the same press and drag entirely, and only the tooltip cell shows a box
// in the band above the controls.
TEST (GallerySheet, EachPoseShowsWhatItsLabelSays)
{
    BuiltSheet built;
    ASSERT_TRUE (built.image.isValid());

    for (float scale : { 1.0f, 2.0f })
        for (auto subject : controlSubjects)
        {
            SCOPED_TRACE (juce::String (subjectInfo (subject).title) + " " + subjectInfo (subject).detail + " at "
                          + juce::String (scale) + "x");
            // cellOf looks only at cells drawn with assets. If a pose is missing it records a
            // failure and hands back the first cell, so the comparisons after it still run but the
            // test has already failed.
            const auto stageOf = [&] (Pose pose) { return partOf (built.image, cellOf (built.layout, subject, pose, scale).stageArea); };
            const auto rest = stageOf (Pose::rest);
            const int enough = (int) ((float) drawnPixels * scale * scale);

            EXPECT_GE (countDifferences (stageOf (Pose::pressed), rest), enough);
            // Exact, unlike the pressed check above: a disabled control that moved by a shade
            // would still have reacted to the press.
            EXPECT_EQ (countDifferences (stageOf (Pose::disabled), rest, 0), 0);

            // The strip stops two units short of tooltipBand, where the controls may begin, so
            // that pixels right at the border don't count as a tooltip. It is scaled like the
            // stage, with the fraction cut off.
            const auto band = [&] (const juce::Image& stage)
            { return stage.getClippedImage ({ 0, 0, stage.getWidth(), (int) ((float) (tooltipBand - 2) * scale) }); };
            EXPECT_EQ (countDifferences (band (stageOf (Pose::pressed)), band (rest), 0), 0) << "the band is free";
            EXPECT_GE (countDifferences (band (stageOf (Pose::tooltip)), band (rest)), enough) << "the tooltip shows";
        }
}

// Each level lights a different set of LEDs, from none at silence to all.
TEST (GallerySheet, MetersShowEachLevelDifferently)
{
    BuiltSheet built;
    ASSERT_TRUE (built.image.isValid());

    for (float scale : { 1.0f, 2.0f })
    {
        std::vector<SheetCell> meters;
        for (const auto& c : built.layout.cells)
            if (c.setup.subject == Subject::meters && c.scale == scale)
                meters.push_back (c);
        ASSERT_GE (meters.size(), 2u);

        for (size_t i = 0; i < meters.size(); ++i)
            for (size_t j = i + 1; j < meters.size(); ++j)
            {
                const auto& a = meters[i];
                const auto& b = meters[j];
                // A pair with and without art differs by the art alone and would say nothing about
                // the levels.
                if (a.setup.withAssets != b.setup.withAssets)
                    continue;
                SCOPED_TRACE (describe (a) + " against " + describe (b));
                // All pairs of the same kind are compared, not just neighbouring levels, so two
                // cells at one level fail wherever they stand. The minimum is 16 pixels at 1x and
                // 64 at 2x.
                EXPECT_GE (countDifferences (partOf (built.image, a.stageArea), partOf (built.image, b.stageArea)),
                           (int) (16.0f * scale * scale)) << "one LED's worth at least";
            }
    }
}
