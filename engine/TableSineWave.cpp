#include "engine/TableSineWave.h"

#include <cmath>

namespace stk
{
inline namespace vonta
{

StkFloat TableSineWave::table[TableSineWave::tableSize + 1];

// Filled as the library fills its own table, so both oscillators agree to the bit.
void TableSineWave::fillTable()
{
    const StkFloat step = 1.0 / tableSize;
    for (unsigned int i = 0; i <= tableSize; ++i)
        table[i] = std::sin (TWO_PI * i * step);
}

namespace
{
    struct SineTableFiller
    {
        SineTableFiller() { TableSineWave::fillTable(); }
    };

    const SineTableFiller sineTableFiller;
}

TableSineWave::TableSineWave()
{
    addSampleRateAlert (this);
}

TableSineWave::~TableSineWave()
{
    removeSampleRateAlert (this);
}

void TableSineWave::sampleRateChanged (StkFloat newRate, StkFloat oldRate)
{
    if (! ignoreSampleRateChange_)
        setRate (oldRate * rate_ / newRate);
}

} // namespace vonta
} // namespace stk
