/*
 * Builds a whole pack in memory: names are hashed, records sorted by hash, bodies packed, and then
 * the directory and the bodies written in the same order. The bodies come before the directory in
 * time because each offset depends on the sizes of the bodies ahead of it. Faults return before
 * pack is assigned, so the caller's buffer is unchanged on failure.
 */
#include "contentgen/ResourcePack.h"

#include "contentgen/ByteWriter.h"

#include "client/resource/PackHash.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace contentgen {

namespace {

// Points into the caller's records, which must stay in place until the pack is written.
struct HashedRecord
{
    std::uint32_t hash;
    const PackRecord* record;
};

bool packData(const std::vector<std::uint8_t>& data, PackMode mode, std::vector<std::uint8_t>& packed)
{
    if (mode == PackMode::Stored) {
        packed = data;
        return true;
    }
    // compressBound gives the largest size possible; compress2 then sets size to the real length
    // and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    packed.resize(size);
    if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(size);
    return true;
}

} // namespace

bool writeResourcePack(const std::vector<PackRecord>& records, PackMode mode, std::vector<std::uint8_t>& pack,
                       std::string& error)
{
    std::vector<HashedRecord> sorted;
    for (const PackRecord& record : records) {
        std::uint32_t hash = 0;
        // strlen stops at the first zero byte, so a name that contains one is refused instead of
        // being hashed only up to there.
        const bool plainName = record.name.size() == std::strlen(record.name.c_str());
        if (!plainName || !lumora::ComputePackHash(record.name.c_str(), hash)) {
            error = "pack record name \"" + record.name + "\" cannot be looked up";
            return false;
        }
        sorted.push_back({hash, &record});
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const HashedRecord& a, const HashedRecord& b) { return a.hash < b.hash; });
    // Equal hashes are neighbours after the sort, so one pass finds them.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].hash == sorted[i - 1].hash) {
            error = "pack records \"" + sorted[i - 1].record->name + "\" and \"" + sorted[i].record->name
                + "\" have the same name hash";
            return false;
        }
    }

    std::vector<std::vector<std::uint8_t>> bodies(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!packData(sorted[i].record->data, mode, bodies[i])) {
            error = "pack record \"" + sorted[i].record->name + "\" could not be compressed";
            return false;
        }
    }

    ByteWriter out;
    out.put32(static_cast<std::uint32_t>(sorted.size()));
    out.put32(static_cast<std::uint32_t>(mode));
    // 8 bytes of header and 8 for each entry, the end entry included: with two records the first
    // body starts at 8 + 8 * 3 = 32.
    std::uint32_t offset = static_cast<std::uint32_t>(8 + 8 * (sorted.size() + 1));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        out.put32(sorted[i].hash);
        out.put32(offset);
        offset += static_cast<std::uint32_t>(4 + bodies[i].size());
    }
    // The end entry: only its offset counts.
    out.put32(0);
    out.put32(offset);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        out.put32(static_cast<std::uint32_t>(sorted[i].record->data.size()));
        out.putText(std::string(bodies[i].begin(), bodies[i].end()));
    }
    pack = out.take();
    return true;
}

} // namespace contentgen
