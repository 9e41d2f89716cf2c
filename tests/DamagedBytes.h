#pragma once

// Ways a file's bytes are damaged in the tests of bad data files.

#include <cstddef>
#include <string>

namespace test {

// The first half only, as a copy cut short.
inline std::string cutInHalf(std::string bytes) { return bytes.substr(0, bytes.size() / 2); }

inline std::string emptied(std::string) { return std::string(); }

// Every byte after the first 64 inverted: a header kept, the rest noise.
inline std::string flippedAfterHeader(std::string bytes)
{
    for (std::size_t i = 64; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    return bytes;
}

} // namespace test
