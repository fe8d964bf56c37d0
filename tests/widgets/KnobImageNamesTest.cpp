/*
 * Pins the file names that knob images are looked up by, built from a size index (0 to 3) and a
 * marks index (0 to 5), and the empty names outside those ranges.
 */
#include <gtest/gtest.h>

#include "widgets/KnobImageNames.h"

TEST (KnobImageNames, NamesMatchTheArchiveEntries)
{
    // Marks index 5 breaks the pattern: it gives "shadow" with no "marks_" before it, for size 1
    // and size 3 alike.
    const std::vector<std::pair<juce::String, const char*>> names {
        { knobFrontImageName (1), "knob_S_front.png" },
        { knobMarksImageName (1, 0), "knob_S_marks_grid.png" },
        { knobMarksImageName (1, 1), "knob_S_marks_range-top-grid.png" },
        { knobMarksImageName (1, 2), "knob_S_marks_range-top.png" },
        { knobMarksImageName (1, 3), "knob_S_marks_range.png" },
        { knobMarksImageName (1, 4), "knob_S_marks_top.png" },
        { knobMarksImageName (1, 5), "knob_S_shadow.png" },
        { knobFrontImageName (0), "knob_XS_front.png" },
        { knobMarksImageName (2, 3), "knob_M_marks_range.png" },
        { knobMarksImageName (3, 5), "knob_L_shadow.png" },
        { knobSizeName (3), "L" },
        { knobMarksName (0), "marks_grid" },
    };

    for (const auto& [made, expected] : names)
        EXPECT_EQ (made, expected);
}

TEST (KnobImageNames, IndicesOutsideTheTablesGiveEmptyNames)
{
    // -1 and 4 are the nearest indices outside the four sizes; for the marks below they are -1 and
    // 6.
    for (int i : { -1, 4, 100 })
        EXPECT_TRUE (knobSizeName (i).isEmpty()) << i;

    for (int i : { -1, 6, 100 })
        EXPECT_TRUE (knobMarksName (i).isEmpty()) << i;
}
