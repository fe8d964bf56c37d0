/*
 * Helpers the gallery tests share to find a cell in a layout, compare images pixel by pixel and
 * name a cell in a failure message. Lookups go by a cell's setup and scale, and the rectangles of
 * the cell found then select the pixels to compare. countDifferences is the common measure:
 * cellShowsSomething builds on it, holding a cell of the sheet against the same stage without
 * widgets.
 */
#include "GalleryTestSupport.h"

#include <unistd.h>

#include "widgets/AssetArchive.h"

#include <cstdlib>

namespace gallerytest
{
using namespace VontaGallery;

// The process id keeps test processes running side by side apart, and getNonexistentChildFile
// picks another name if a folder from an earlier process with the same id is still there.
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vonta-gallery-test-" + juce::String (getpid()), "", false))
{
    folder.createDirectory();
}

TempFolder::~TempFolder() { folder.deleteRecursively(); }

int countDifferences (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Returns the larger area, so 10x10 against 20x10 gives 200.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return std::max (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // Strictly greater: at tolerance 8 a channel off by 8 still passes and 9 counts. A
            // pixel counts once, however many channels differ.
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                ++count;
        }
    return count;
}

// Labels are not compared, since they differ between cells with and without assets. The result is
// a copy, independent of the layout.
std::optional<SheetCell> twinOf (const SheetLayout& layout, const SheetCell& cell, bool withAssets)
{
    for (const auto& c : layout.cells)
        if (c.setup.subject == cell.setup.subject && c.setup.pose == cell.setup.pose && c.setup.withAssets == withAssets
            && c.setup.leftDb == cell.setup.leftDb && c.setup.rightDb == cell.setup.rightDb && c.scale == cell.scale)
            return c;
    return std::nullopt;
}

// Returns a reference into the layout, which must outlive it.
const SheetCell& cellOf (const SheetLayout& layout, Subject subject, Pose pose, float scale)
{
    for (const auto& c : layout.cells)
        if (c.setup.subject == subject && c.setup.pose == pose && c.setup.withAssets && c.scale == scale)
            return c;
    ADD_FAILURE() << "no such cell";
    return layout.cells.front();
}

::testing::AssertionResult cellShowsSomething (const juce::Image& sheet, const SheetCell& cell, AssetArchive& archive)
{
    const auto empty = drawEmptyStage (cell.setup, cell.scale, archive);
    const int drawn = countDifferences (partOf (sheet, cell.stageArea), empty);
    const int needed = (int) ((float) drawnPixels * cell.scale * cell.scale);
    if (drawn < needed)
        return ::testing::AssertionFailure() << describe (cell) << ": only " << drawn
                                             << " pixels differ from the empty stage";

    // Text is told from its background by brightness alone. The 10 pixels are a flat minimum, not
    // scaled as the stage's is.
    int ink = 0;
    const auto strip = partOf (sheet, cell.labelArea);
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (strip.getPixelAt (x, y).getPerceivedBrightness() < 0.45f)
                ++ink;
    if (ink < 10)
        return ::testing::AssertionFailure() << describe (cell) << ": no label text";
    return ::testing::AssertionSuccess();
}

juce::String describe (const SheetCell& cell)
{
    const auto& info = subjectInfo (cell.setup.subject);
    // A detail may hold line breaks; joining them with commas keeps the description on one line.
    return juce::String (info.title) + " (" + juce::String (info.detail).replace ("\n", ", ") + ") \"" + cell.label
           + "\" at " + juce::String (cell.scale) + "x";
}
} // namespace gallerytest
