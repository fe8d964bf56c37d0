/*
 * Inverts the parameter table once at construction, so parameterFor can answer by plain indexing.
 */
#include "processor/MidiControllerMap.h"
#include "processor/ParameterTable.h"

MidiControllerMap::MidiControllerMap()
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        ccForParameter.push_back (ParameterTable::rows[i].defaultController);

    // When two parameters share a controller the higher index wins.
    for (int n = 0; n < 128; ++n)
    {
        // One entry per pass keeps the vector's index equal to the controller number.
        parameterForCc.push_back (-1);
        for (int p = 0; p < ParameterTable::numParameters; ++p)
            if (ccForParameter[(std::size_t) p] == n)
                parameterForCc[(std::size_t) n] = p;
    }
}
