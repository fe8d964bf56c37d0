#pragma once

#include "../ToolProcess.h"
#include "GallerySheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>

namespace gallerytest
{
/** A folder of its own for one test, removed with it; tests run in parallel. */
struct TempFolder
{
    TempFolder();
    ~TempFolder();
    juce::File folder;
};

using Run = ToolProcess::Run;

/** Runs a program with arguments and waits for it. */
inline Run runProgram (const juce::String& program, const juce::StringArray& arguments)
{
    return ToolProcess::run (program, arguments);
}
inline Run runGallery (const juce::StringArray& arguments) { return runProgram (VONTA_GALLERY_TOOL, arguments); }

/** How many pixels of two same-sized images differ by more than tolerance in any
    channel; every pixel counts when the sizes differ. */
int countDifferences (const juce::Image& a, const juce::Image& b, int tolerance = 8);

/** The part of the sheet a rectangle covers, as an image of its own. */
inline juce::Image partOf (const juce::Image& sheet, juce::Rectangle<int> area) { return sheet.getClippedImage (area); }

/** The cell with the same subject, pose, levels and scale, drawn with or without
    assets, if the layout holds one. */
std::optional<VontaGallery::SheetCell> twinOf (const VontaGallery::SheetLayout& layout,
                                               const VontaGallery::SheetCell& cell, bool withAssets);

/** The cell of that subject, pose and scale drawn from the archive (the first
    such, for the meters). */
const VontaGallery::SheetCell& cellOf (const VontaGallery::SheetLayout& layout, VontaGallery::Subject subject,
                                       VontaGallery::Pose pose, float scale);

/** A stage's pixels differ from its empty stage when its widgets drew something:
    at least this many, times the scale squared. */
constexpr int drawnPixels = 40;

/** Checks that the sheet's cell shows widgets (differs from its empty stage) and
    carries a label (dark text in its strip). */
::testing::AssertionResult cellShowsSomething (const juce::Image& sheet, const VontaGallery::SheetCell& cell,
                                               AssetArchive& archive);

juce::String describe (const VontaGallery::SheetCell& cell);
} // namespace gallerytest
