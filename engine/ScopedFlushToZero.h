#pragma once

#include <xmmintrin.h>

// Turns on flush-to-zero and denormals-are-zero for the current thread, as the
// audio callback does, and restores the previous mode when it goes out of scope.
class ScopedFlushToZero
{
public:
    ScopedFlushToZero() : saved (_mm_getcsr()) { _mm_setcsr (saved | flushToZero | denormalsAreZero); }
    ~ScopedFlushToZero() { _mm_setcsr (saved); }

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

private:
    static constexpr unsigned int flushToZero = 0x8000;
    static constexpr unsigned int denormalsAreZero = 0x0040;
    unsigned int saved;
};
