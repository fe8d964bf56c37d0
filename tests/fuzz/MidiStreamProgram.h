#pragma once

// The byte program the MIDI-stream target plays, and a writer for it so seeds
// and reproducers are written as readable code. A program is a run of steps;
// each step starts with one byte whose low two bits say what it is:
//
//   0  block      u16 frame count (taken modulo maxBlockSize + 1, so 0 occurs):
//                 one host block with the MIDI gathered since the last block
//   1  midi       bits 2-3: message length - 1 (1 to 3 bytes), or 3 for a
//                 five-byte system-exclusive message; then the bytes (a
//                 system-exclusive message takes 3 and gets F0 ... F7 around
//                 them); then u16 sample position (any, also past the block)
//   2  parameter  bits 2-5: parameter index (modulo 9); one byte v: below 16
//                 a special value (NaN, infinities, -0, denormals, out of
//                 range), 255 a raw float32 that follows, else (v - 16) / 238
//   3  rate       bits 2-4: one of the usual rates, or 7 for a raw float32
//                 rate (used when finite and 0 to 192 kHz); the host then
//                 prepares the processor at that rate
//
// Missing bytes read as 0. All integers are little-endian.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace MidiStreamProgram
{
    constexpr int maxBlockSize = 4096;
    constexpr double maxRawRate = 192000.0;

    enum Step : std::uint8_t { blockStep = 0, midiStep = 1, parameterStep = 2, rateStep = 3 };

    constexpr int numSpecialValues = 16;
    inline float specialValue (int i)
    {
        const float values[numSpecialValues] = {
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            0.0f, -0.0f, 1.0f, 0.5f,
            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
            -1.0f, 2.0f, 1.0e30f, -1.0e30f,
            std::nextafter (1.0f, 0.0f), std::nextafter (1.0f, 2.0f),
        };
        return values[i];
    }
    constexpr std::uint8_t nanValue = 0, infinityValue = 2, rawValue = 255;

    constexpr int numUsualRates = 7;
    inline double usualRate (int i)
    {
        const double rates[numUsualRates] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 22050.0, 8000.0 };
        return rates[i];
    }
    constexpr int rawRate = 7;

    // Reads a program; missing bytes are 0.
    class Reader
    {
    public:
        Reader (const std::uint8_t* d, size_t n) : data (d), size (n) {}

        bool atEnd() const { return position >= size; }
        std::uint8_t byte() { return position < size ? data[position++] : (position++, 0); }
        std::uint16_t u16() { const std::uint16_t lo = byte(); return (std::uint16_t) (lo | (byte() << 8)); }
        float f32()
        {
            std::uint32_t w = byte();
            w |= (std::uint32_t) byte() << 8;
            w |= (std::uint32_t) byte() << 16;
            w |= (std::uint32_t) byte() << 24;
            float f;
            std::memcpy (&f, &w, 4);
            return f;
        }

    private:
        const std::uint8_t* data;
        size_t size;
        size_t position = 0;
    };

    // Writes a program step by step.
    class Writer
    {
    public:
        Writer& block (int frames) { put (blockStep); u16 ((std::uint16_t) frames); return *this; }
        Writer& midi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int position)
        {
            put ((std::uint8_t) (midiStep | (2 << 2)));
            put (status); put (data1); put (data2);
            u16 ((std::uint16_t) position);
            return *this;
        }
        Writer& noteOn (int note, int velocity, int position) { return midi (0x90, (std::uint8_t) note, (std::uint8_t) velocity, position); }
        Writer& noteOff (int note, int position) { return midi (0x80, (std::uint8_t) note, 0, position); }
        Writer& controller (int number, int value, int position) { return midi (0xB0, (std::uint8_t) number, (std::uint8_t) value, position); }
        // value 0 to 238 stands for (value) / 238.
        Writer& parameter (int index, int value) { put ((std::uint8_t) (parameterStep | (index << 2))); put ((std::uint8_t) (16 + value)); return *this; }
        Writer& specialParameter (int index, std::uint8_t special) { put ((std::uint8_t) (parameterStep | (index << 2))); put (special); return *this; }
        Writer& rawParameter (int index, float value) { put ((std::uint8_t) (parameterStep | (index << 2))); put (rawValue); f32 (value); return *this; }
        Writer& rate (int usual) { put ((std::uint8_t) (rateStep | (usual << 2))); return *this; }
        Writer& rawRateStep (float hertz) { put ((std::uint8_t) (rateStep | (rawRate << 2))); f32 (hertz); return *this; }

        const std::vector<std::uint8_t>& bytes() const { return out; }

    private:
        void put (std::uint8_t b) { out.push_back (b); }
        void u16 (std::uint16_t v) { put ((std::uint8_t) v); put ((std::uint8_t) (v >> 8)); }
        void f32 (float f)
        {
            std::uint32_t w;
            std::memcpy (&w, &f, 4);
            for (int i = 0; i < 4; ++i)
                put ((std::uint8_t) (w >> (8 * i)));
        }

        std::vector<std::uint8_t> out;
    };
}
