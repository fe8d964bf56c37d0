/*
 * Pins the parameter table and the controller map to values written out by hand. The table
 * supplies each parameter's range, default, curve and default controller, and plainFromNormalised
 * turns a normalised value into a plain one within that range. The map answers which parameter a
 * controller number drives, or -1 for none.
 */
#include "processor/MidiControllerMap.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

// The nine rows as the product defines them, written out rather than read back from
// the table, so that a changed name, range, default, curve or controller is caught.
TEST (ParameterTable, RowsAreTheProductsNineParameters)
{
    struct Row { const char* name; float minimum, maximum, normalisedDefault; int curveKind, controller; };
    const Row expected[] = {
        { "Main Volume",             0.0f,   1.5f,  0.70f, 0, 7 },
        { "Wobble Speed",            0.01f,  6.0f,  0.30f, 0, 75 },
        { "Wobble Amplitude",        0.01f,  2.0f,  0.08f, 0, 76 },
        { "Wobble L/R Phase Offset", 0.0f,   0.5f,  0.80f, 0, 77 },
        { "Sustain Length",          2.0f,   11.0f, 0.65f, 0, 78 },
        { "Air",                     0.05f,  0.7f,  0.30f, 0, 91 },
        { "Drive Low",               0.001f, 3.0f,  0.10f, 0, 79 },
        { "Drive Mid",               0.2f,   2.0f,  0.25f, 0, 80 },
        { "Drive High",              0.2f,   3.0f,  0.15f, 0, 81 },
    };
    // Stops the test on a mismatch, since the loop indexes the nine expected rows by numParameters
    // and a larger count would read past them.
    ASSERT_EQ (ParameterTable::numParameters, 9);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const ParameterTable::Row& row = ParameterTable::rows[i];
        const Row& e = expected[i];
        EXPECT_STREQ (row.name, e.name) << i;
        EXPECT_EQ (row.minimum, e.minimum) << e.name;
        EXPECT_EQ (row.maximum, e.maximum) << e.name;
        EXPECT_EQ (row.normalisedDefault, e.normalisedDefault) << e.name;
        EXPECT_EQ (row.curveKind, e.curveKind) << e.name;
        EXPECT_EQ (row.defaultController, e.controller) << e.name;
    }
}

TEST (ParameterTable, PlainDefaultsFollowTheRows)
{
    struct Case { int index; float plain; };
    // Worked from the rows: 1.5 * 0.70 = 1.05, 2 + 9 * 0.65 = 7.85, 0.05 + 0.65 * 0.30 = 0.245 and
    // 0.2 + 1.8 * 0.25 = 0.65.
    const Case cases[] = { { 0, 1.05f }, { 4, 7.85f }, { 5, 0.245f }, { 7, 0.65f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ParameterTable::plainFromNormalised (c.index, ParameterTable::rows[c.index].normalisedDefault), c.plain) << c.index;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        // The ends must match exactly, without the rounding tolerance used for the defaults above.
        EXPECT_EQ (ParameterTable::plainFromNormalised (i, 0.0f), ParameterTable::rows[i].minimum);
        EXPECT_EQ (ParameterTable::plainFromNormalised (i, 1.0f), ParameterTable::rows[i].maximum);
    }
}

TEST (MidiControllerMap, MapsTheDefaultControllers)
{
    MidiControllerMap map;
    // Pairs of controller and parameter index; the numbers do not rise with the index, as 91
    // drives parameter 5 and 79 drives parameter 6.
    const int expected[][2] = { { 7, 0 }, { 75, 1 }, { 76, 2 }, { 77, 3 }, { 78, 4 }, { 91, 5 }, { 79, 6 }, { 80, 7 }, { 81, 8 } };
    for (const auto& e : expected)
        EXPECT_EQ (map.parameterFor (e[0]), e[1]) << "controller " << e[0];

    // With the nine pairs above confirmed, a total of nine proves that no other controller is
    // mapped.
    int mapped = 0;
    for (int n = 0; n < 128; ++n)
        mapped += map.parameterFor (n) >= 0 ? 1 : 0;
    EXPECT_EQ (mapped, 9);
    EXPECT_EQ (map.parameterFor (64), -1);
    EXPECT_EQ (map.parameterFor (1), -1);
    // Numbers just outside 0 to 127 get the same answer as an unmapped controller.
    EXPECT_EQ (map.parameterFor (-1), -1);
    EXPECT_EQ (map.parameterFor (128), -1);
    ASSERT_EQ (map.parameterForCc.size(), 128u);
    ASSERT_EQ (map.ccForParameter.size(), 9u);
}
