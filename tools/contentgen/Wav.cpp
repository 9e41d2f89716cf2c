/*
 * Wraps 16-bit samples in a mono PCM WAV file, writing the sizes ahead of the data because they
 * follow from the sample count.
 */
#include "contentgen/Wav.h"

#include "contentgen/ByteWriter.h"

namespace contentgen {

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples)
{
    constexpr std::uint16_t kPcm = 1;
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * kBlockAlign;

    ByteWriter out;
    out.putText("RIFF");
    // Counts what follows this field: "WAVE", the format chunk and the data chunk. 100 samples
    // make 200 data bytes and 4 + 24 + 208 = 236 here.
    out.put32(4 + (8 + 16) + (8 + dataBytes));
    out.putText("WAVE");
    out.putText("fmt ");
    out.put32(16);
    out.put16(kPcm);
    out.put16(kChannels);
    out.put32(kSampleRate);
    out.put32(kSampleRate * kBlockAlign);
    out.put16(kBlockAlign);
    out.put16(kBitsPerSample);
    out.putText("data");
    out.put32(dataBytes);
    for (std::int16_t sample : samples)
        out.put16(static_cast<std::uint16_t>(sample));
    return out.take();
}

} // namespace contentgen
