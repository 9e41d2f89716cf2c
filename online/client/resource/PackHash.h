#pragma once

// The name hash that keys the records of a resource pack, shared by the
// pack reader and the tool that writes packs. Header only, so the tool needs
// no part of the client.

#include <cctype>
#include <cstdint>
#include <cstring>

namespace lumora {

// Names this long or longer have no hash: no record answers them.
constexpr std::size_t kMaxPackNameLength = 128;

// Lower-cased, '/' taken as '\\', h = h * 31 + c with c a signed byte, in
// wrapping 32-bit arithmetic. False for a name of 128 characters or more.
inline bool ComputePackHash(const char* name, std::uint32_t& hash)
{
    const std::size_t length = std::strlen(name);
    if (length >= kMaxPackNameLength)
        return false;
    hash = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        if (c == '/')
            c = '\\';
        hash = hash * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return true;
}

} // namespace lumora
