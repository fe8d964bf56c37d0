/*
 * Shows that playing a channel causes no heap traffic. The replaced allocation functions all
 * report to note(), which adds to one shared atomic tally while a CountingWindow is alive. The
 * first test shows that the tally reacts, so that a zero in the second test means something. The
 * second builds the channel before the window opens, plays 300 blocks inside it and asserts only
 * after it has closed, because assertions and output capture may use the heap themselves.
 */
#include "EngineTestSupport.h"

#include "engine/RhodesChannel.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

// Counts every heap allocation and release of this test program while a window is
// open: global operator new and delete are replaced, and (outside sanitizer builds)
// so are malloc, calloc, realloc and free, which the library's frame buffers use.

namespace
{
    std::atomic<bool> counting { false };
    std::atomic<long> heapCalls { 0 };

    inline void note()
    {
        // Relaxed order is enough, as no other data is handed over through the tally. Nothing in
        // here may allocate, or note() would call itself without end.
        if (counting.load (std::memory_order_relaxed))
            heapCalls.fetch_add (1, std::memory_order_relaxed);
    }

    void* allocate (std::size_t size)
    {
        note();
        // malloc (0) may return null, which would look like a failure here, while operator new has
        // to return a real pointer; so 0 bytes become 1.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        note();
        void* p = nullptr;
        // posix_memalign accepts only powers of two that are multiples of the pointer size: with
        // 8-byte pointers a request for 4 becomes 8. Its memory goes back through plain free,
        // which is why the aligned deletes can share release().
        const std::size_t a = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
        if (posix_memalign (&p, a, size == 0 ? 1 : size) != 0)
            throw std::bad_alloc();
        return p;
    }

    void release (void* p) noexcept
    {
        // Deleting null is legal and releases nothing, so it is not counted.
        if (p != nullptr)
            note();
        std::free (p);
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // A nothrow form reports failure as null; an exception leaving this noexcept function would
    // end the program.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
// The __libc_ names reach glibc's allocator directly. Forwarding to std::malloc instead would come
// straight back to the replacement below and never end.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }
    void* calloc (std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }
    void* realloc (void* p, std::size_t size)
    {
        note();
        return __libc_realloc (p, size);
    }
    void free (void* p)
    {
        if (p != nullptr)
            note();
        __libc_free (p);
    }
}
#endif

namespace
{
    class AllocationTest : public EngineTest {};

    // Opens the counting window for its lifetime.
    struct CountingWindow
    {
        // The tally is cleared before counting starts. Windows must not be nested: they share one
        // tally and one flag, so an inner window would clear the outer one's count and then stop
        // it.
        CountingWindow() { heapCalls = 0; counting = true; }
        ~CountingWindow() { counting = false; }
        long calls() const { return heapCalls.load(); }
    };
}

TEST_F (AllocationTest, CounterSeesAllocations)
{
    long seen = 0;
    {
        CountingWindow window;
        auto* p = new int (3);
        delete p;
        void* q = std::malloc (16);
        std::free (q);
        seen = window.calls();
    }
    // Only a lower bound holds in all builds: the new and the delete give 2 by themselves, but
    // where malloc and free are replaced as well, each operator is counted twice and the total is
    // 6.
    EXPECT_GE (seen, 2);
}

// Blocks of every kind with notes (more than there are voices), the pedal, pitch
// bend, mapped and unmapped controllers, events beyond the block, 0-frame blocks and
// every parameter moving: rendering touches the heap not once and writes nothing.
TEST_F (AllocationTest, RenderingAllocatesNothing)
{
    RhodesChannel channel (nullptr, nullptr, 44100.0f);
    channel.setSampleRate (48000.0);
    const double rate = 48000.0;
    const int blocks[] = { 512, 64, 0, 1, 256, 1024, 333 };

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    long calls = 0;
    float peak = 0.0f;
    {
        CountingWindow window;
        for (int b = 0; b < 300; ++b)
        {
            const int n = blocks[b % 7];
            for (int i = 0; i < ParameterTable::numParameters; ++i)
            {
                // The remainder is 0 to 10, so values cover 0.0 to 1.0 in tenths: b = 2, i = 1
                // gives 8 % 11 = 8, so 0.8.
                const float value = (float) ((b * (i + 3)) % 11) / 10.0f;
                channel.setParameterRamped (i, value, (double) n / rate);
            }
            channel.beginBlock (0, n);

            for (int k = 0; k < 6; ++k)
            {
                // Keys stay within 21 to 108: b = 1, k = 2 gives 21 + 19 = 40. Velocities are 1 to
                // 127, never the 0 that means note off, and offsets reach 1199, past the longest
                // block of 1024.
                const uint8_t key = (uint8_t) (21 + (b * 5 + k * 7) % 88);
                channel.handleMidiMessage (0x90, key, (uint8_t) (1 + (b + k) % 127), (b * 31 + k * 97) % 1200, true);
                if ((b + k) % 3 == 0)
                    channel.handleMidiMessage (0x80, (uint8_t) (21 + (b * 5 + k * 11) % 88), 40, (k * 53) % 700, true);
            }
            channel.handleMidiMessage (0x90, 60, 0, 5, true);
            // The pedal is down for two blocks and up for the next two.
            channel.handleMidiMessage (0xB0, 64, (uint8_t) (b % 4 < 2 ? 127 : 0), b % 500, true);
            channel.handleMidiMessage (0xB0, 7, 100, 0, true);
            channel.handleMidiMessage (0xE0, 0, 64, 3, true);
            // Note 130 is above MIDI's top note 127, and the next call's offset of -40 lies before
            // the block: both must also pass without touching the heap.
            channel.noteOn (0, 130, 0.5f, 0, true);
            channel.noteOn (0, 72, 0.7f, -40, false);

            for (int j = 0; j < n; ++j)
            {
                float frame[2] = { 0.0f, 0.0f };
                channel.renderFrame (j, frame);
                peak = std::max (peak, std::fabs (frame[0]));
            }
        }
        calls = window.calls();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ (calls, 0);
    EXPECT_EQ (err, "");
    EXPECT_EQ (out, "");
    EXPECT_GT (peak, 0.01f); // it did play
    // Together with the peak, this keeps the zero count from being met by a channel that hardly
    // played.
    EXPECT_GT (channel.getUsedVoiceCount(), 20);
}
