#pragma once

// The bsp fuzzer's input: a level file followed by a shader script and the
// script's length as two little-endian bytes at the very end. The seed maker
// joins a level and a script this way; the fuzzer splits them again.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

struct BspFuzzInput
{
    std::string level;
    std::string script;
};

// A length past the input takes all of it but the two bytes.
inline BspFuzzInput splitBspInput(const uint8_t* data, size_t size)
{
    BspFuzzInput input;
    if (size < 2) {
        input.level.assign(reinterpret_cast<const char*>(data), size);
        return input;
    }
    const size_t body = size - 2;
    size_t scriptLength = data[body] | (static_cast<size_t>(data[body + 1]) << 8);
    if (scriptLength > body)
        scriptLength = body;
    input.level.assign(reinterpret_cast<const char*>(data), body - scriptLength);
    input.script.assign(reinterpret_cast<const char*>(data) + body - scriptLength, scriptLength);
    return input;
}

inline std::string joinBspInput(const std::string& level, const std::string& script)
{
    std::string out = level + script;
    out.push_back(static_cast<char>(script.size() & 0xFF));
    out.push_back(static_cast<char>((script.size() >> 8) & 0xFF));
    return out;
}

} // namespace fuzz
