#pragma once

// The online client's resource packs: i32 record count, i32 mode (0 stored,
// 1 zlib), a directory of {u32 name hash, u32 offset} sorted by hash as
// unsigned numbers plus an end entry whose offset is where the last record
// ends, then per record its u32 unpacked size and its data.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

enum class PackMode { Stored = 0, Zlib = 1 };

struct PackRecord
{
    std::string name;
    std::vector<std::uint8_t> data;
};

// Fails on a name the client cannot look up or two names of one hash.
bool writeResourcePack(const std::vector<PackRecord>& records, PackMode mode, std::vector<std::uint8_t>& pack,
                       std::string& error);

} // namespace contentgen
