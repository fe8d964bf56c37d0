#include "processor/MidiControllerMap.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

TEST (ParameterTable, PlainDefaultsFollowTheRows)
{
    struct Case { int index; float plain; };
    const Case cases[] = { { 0, 1.05f }, { 4, 7.85f }, { 5, 0.245f }, { 7, 0.65f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ParameterTable::plainFromNormalised (c.index, ParameterTable::rows[c.index].normalisedDefault), c.plain) << c.index;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        EXPECT_EQ (ParameterTable::plainFromNormalised (i, 0.0f), ParameterTable::rows[i].minimum);
        EXPECT_EQ (ParameterTable::plainFromNormalised (i, 1.0f), ParameterTable::rows[i].maximum);
    }
}

TEST (MidiControllerMap, MapsTheDefaultControllers)
{
    MidiControllerMap map;
    const int expected[][2] = { { 7, 0 }, { 75, 1 }, { 76, 2 }, { 77, 3 }, { 78, 4 }, { 91, 5 }, { 79, 6 }, { 80, 7 }, { 81, 8 } };
    for (const auto& e : expected)
        EXPECT_EQ (map.parameterFor (e[0]), e[1]) << "controller " << e[0];

    int mapped = 0;
    for (int n = 0; n < 128; ++n)
        mapped += map.parameterFor (n) >= 0 ? 1 : 0;
    EXPECT_EQ (mapped, 9);
    EXPECT_EQ (map.parameterFor (64), -1);
    EXPECT_EQ (map.parameterFor (1), -1);
    EXPECT_EQ (map.parameterFor (-1), -1);
    EXPECT_EQ (map.parameterFor (128), -1);
    ASSERT_EQ (map.parameterForCc.size(), 128u);
    ASSERT_EQ (map.ccForParameter.size(), 9u);
}
