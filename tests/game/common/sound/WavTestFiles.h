#pragma once

// Tiny WAV files for the sound tests, built byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct WavFormat
{
    std::uint16_t tag = 1; // 1 PCM, 3 IEEE float
    std::uint16_t channels = 1;
    std::uint32_t rate = 16000;
    std::uint16_t bits = 16;
};

inline void putLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string pcm16(const std::vector<std::int16_t>& samples)
{
    std::string out;
    for (std::int16_t s : samples)
        putLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// A canonical RIFF file: "fmt " of 16 bytes, then "data" with the given bytes.
inline std::string wavFile(const std::string& data, const WavFormat& f = WavFormat())
{
    const std::uint32_t blockAlign = f.channels * (f.bits / 8);
    std::string out = "RIFF";
    putLE(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, f.tag, 2);
    putLE(out, f.channels, 2);
    putLE(out, f.rate, 4);
    putLE(out, f.rate * blockAlign, 4);
    putLE(out, blockAlign, 2);
    putLE(out, f.bits, 2);
    out += "data";
    putLE(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

inline std::string wavFile(const std::vector<std::int16_t>& samples)
{
    return wavFile(pcm16(samples));
}

// count samples of a saw-like tone through both signs, from start in steps.
inline std::vector<std::int16_t> tone(int count, int start, int step)
{
    std::vector<std::int16_t> out;
    int value = start;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<std::int16_t>(value));
        value += step;
        if (value > 32767)
            value -= 65535;
        if (value < -32768)
            value += 65535;
    }
    return out;
}

inline std::vector<std::int16_t> constant(int count, std::int16_t value)
{
    return std::vector<std::int16_t>(static_cast<size_t>(count), value);
}

} // namespace test
