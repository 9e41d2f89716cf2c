#pragma once

// Every generated binary file is little-endian whatever the build machine,
// so values are written byte by byte, never by dumping a struct.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace contentgen {

class ByteWriter
{
public:
    void put8(std::uint8_t value) { Bytes.push_back(value); }

    void put16(std::uint16_t value)
    {
        put8(static_cast<std::uint8_t>(value & 0xFF));
        put8(static_cast<std::uint8_t>(value >> 8));
    }

    void put32(std::uint32_t value)
    {
        put16(static_cast<std::uint16_t>(value & 0xFFFF));
        put16(static_cast<std::uint16_t>(value >> 16));
    }

    // IEEE single precision, as the game reads floats.
    void putFloat(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        put32(bits);
    }

    void putText(const std::string& text) { Bytes.insert(Bytes.end(), text.begin(), text.end()); }

    // Patches a 32-bit value written earlier, for sizes known only at the end.
    void set32(std::size_t offset, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::size_t size() const { return Bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return Bytes; }
    std::vector<std::uint8_t> take() { return std::move(Bytes); }

private:
    std::vector<std::uint8_t> Bytes;
};

} // namespace contentgen
