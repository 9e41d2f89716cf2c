#pragma once

// Shared by the content generator's tests: readers for the generated formats,
// written from the formats themselves rather than from the generator's code,
// and a small content folder of the test's own.

#include "TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

inline std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A language file as the game reads it: a count, then per string a signed
// 16-bit length and the bytes. False when the file does not end exactly after
// the last string.
inline bool readMenuStrings(const std::vector<std::uint8_t>& bytes, std::vector<std::string>& strings)
{
    strings.clear();
    if (bytes.size() < 4)
        return false;
    const std::uint32_t count = le32(bytes, 0);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 2 > bytes.size())
            return false;
        const std::int16_t length = static_cast<std::int16_t>(le16(bytes, at));
        at += 2;
        if (length < 0 || at + length > bytes.size())
            return false;
        strings.emplace_back(bytes.begin() + at, bytes.begin() + at + length);
        at += length;
    }
    return at == bytes.size();
}

struct WavInfo
{
    bool valid = false;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataBytes = 0;
    std::size_t dataOffset = 0;
};

// The canonical 44-byte RIFF header with the sizes checked against the file.
inline WavInfo readWavHeader(const std::vector<std::uint8_t>& bytes)
{
    WavInfo info;
    auto tag = [&](std::size_t at, const char* text) {
        return bytes.size() >= at + 4 && std::string(bytes.begin() + at, bytes.begin() + at + 4) == text;
    };
    if (bytes.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data"))
        return info;
    if (le32(bytes, 4) != bytes.size() - 8 || le32(bytes, 16) != 16)
        return info;
    info.format = le16(bytes, 20);
    info.channels = le16(bytes, 22);
    info.rate = le32(bytes, 24);
    info.byteRate = le32(bytes, 28);
    info.blockAlign = le16(bytes, 32);
    info.bits = le16(bytes, 34);
    info.dataBytes = le32(bytes, 40);
    info.dataOffset = 44;
    info.valid = info.dataBytes == bytes.size() - 44;
    return info;
}

// A table of `count` rows whose texts are "<language letter><index>".
inline std::string smallStringTable(int count)
{
    std::string table = "index\tused by\tmeaning\ten\tfr\tit\tde\tes\tja\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        table += n + "\ttest\ttest\te" + n + "\tf" + n + "\ti" + n + "\td" + n + "\ts" + n + "\tj" + n + "\n";
    }
    return table;
}

// A complete content folder: 538 strings, two empty-ish scripts and the given
// sound script.
inline void writeContent(const TempDir& dir, const std::string& soundScript)
{
    dir.write("content/texts/menustr.tsv", smallStringTable(538));
    dir.write("content/scripts/game_config.lua", "-- tuning\n");
    dir.write("content/scripts/level_config.lua", "LEVELS = {}\n");
    dir.write("content/scripts/sound_config.lua", soundScript);
}

} // namespace test
