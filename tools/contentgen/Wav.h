#pragma once

// The game's mixer takes only 16000 Hz mono 16-bit PCM WAV files.

#include <cstdint>
#include <vector>

namespace contentgen {

constexpr int kSampleRate = 16000;
constexpr int kSamplesPerMs = kSampleRate / 1000;

// A RIFF file with one "fmt " chunk (PCM, 1 channel, 16 bits) and one "data" chunk.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples);

} // namespace contentgen
