#pragma once

// Writes small ZIP archives for the tests: stored entries by default, any
// method number (the data is never compressed), trailing data descriptors,
// Zip64 size fields as the zip tool writes for data from a pipe, and header
// fields that lie, for damaged archives.

#include "ByteWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

inline uint32_t crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct ZipEntry
{
    std::string name;
    std::string data;
    uint16_t method = 0;
    uint16_t flags = 0;
    std::string extra;
    // Written into the local header in place of the true values.
    std::optional<uint16_t> nameLength;
    std::optional<uint32_t> compressedSize;
    // With flag bit 3: whether the descriptor starts with its optional signature.
    bool descriptorSignature = true;
    // Local sizes marked 0xFFFFFFFF, the real ones in a Zip64 extra field (or,
    // with flag bit 3, in a descriptor with 64-bit sizes); the central
    // directory keeps 32-bit sizes, as the zip tool does for small data.
    bool zip64 = false;
};

class ZipBuilder
{
public:
    static constexpr uint16_t DATA_DESCRIPTOR = 0x0008;

    ZipBuilder& add(const std::string& name, const std::string& data, uint16_t method = 0)
    {
        ZipEntry e;
        e.name = name;
        e.data = data;
        e.method = method;
        return add(e);
    }

    ZipBuilder& add(const ZipEntry& entry)
    {
        entries.push_back(entry);
        return *this;
    }

    std::string build(bool withCentralDirectory = true) const
    {
        std::string out;
        std::vector<uint32_t> offsets;
        for (const ZipEntry& e : entries) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            const bool descriptor = (e.flags & DATA_DESCRIPTOR) != 0;
            const uint32_t crc = crc32(e.data);
            const uint32_t size = static_cast<uint32_t>(e.data.size());
            std::string extra;
            if (e.zip64) {
                putLE16(extra, 0x0001);
                putLE16(extra, 16);
                putLE64(extra, descriptor ? 0 : size);
                putLE64(extra, descriptor ? 0 : size);
            }
            extra += e.extra;
            putLE32(out, 0x04034b50);
            putLE16(out, e.zip64 ? 45 : 10);
            putLE16(out, e.flags);
            putLE16(out, e.method);
            putLE16(out, 0);
            putLE16(out, 0x21);
            putLE32(out, descriptor ? 0 : crc);
            putLE32(out, e.zip64 ? 0xFFFFFFFFu : e.compressedSize.value_or(descriptor ? 0 : size));
            putLE32(out, e.zip64 ? 0xFFFFFFFFu : descriptor ? 0 : size);
            putLE16(out, e.nameLength.value_or(static_cast<uint16_t>(e.name.size())));
            putLE16(out, static_cast<uint16_t>(extra.size()));
            out += e.name;
            out += extra;
            out += e.data;
            if (descriptor) {
                if (e.descriptorSignature)
                    putLE32(out, 0x08074b50);
                putLE32(out, crc);
                if (e.zip64) {
                    putLE64(out, size);
                    putLE64(out, size);
                } else {
                    putLE32(out, size);
                    putLE32(out, size);
                }
            }
        }
        if (!withCentralDirectory)
            return out;

        const uint32_t centralStart = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const ZipEntry& e = entries[i];
            putLE32(out, 0x02014b50);
            putLE16(out, 20);
            putLE16(out, 10);
            putLE16(out, e.flags);
            putLE16(out, e.method);
            putLE16(out, 0);
            putLE16(out, 0x21);
            putLE32(out, crc32(e.data));
            putLE32(out, static_cast<uint32_t>(e.data.size()));
            putLE32(out, static_cast<uint32_t>(e.data.size()));
            putLE16(out, static_cast<uint16_t>(e.name.size()));
            putLE16(out, 0);
            putLE16(out, 0);
            putLE16(out, 0);
            putLE16(out, 0);
            putLE32(out, 0);
            putLE32(out, offsets[i]);
            out += e.name;
        }
        const uint32_t centralSize = static_cast<uint32_t>(out.size()) - centralStart;
        putLE32(out, 0x06054b50);
        putLE16(out, 0);
        putLE16(out, 0);
        putLE16(out, static_cast<uint16_t>(entries.size()));
        putLE16(out, static_cast<uint16_t>(entries.size()));
        putLE32(out, centralSize);
        putLE32(out, centralStart);
        putLE16(out, 0);
        return out;
    }

private:
    std::vector<ZipEntry> entries;
};

} // namespace test
