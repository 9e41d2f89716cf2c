#pragma once

// Little-endian writers for the binary files the tests build by hand (ZIP and
// PAK archives, mesh files): values are appended byte by byte, never by
// dumping a struct, and sizes or offsets known only later are patched in.

#include "io/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace test {

inline void putLE16(std::string& out, uint32_t v)
{
    vuz::u8 bytes[2];
    vuz::io::writeLE16(bytes, static_cast<vuz::u16>(v));
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void putLE32(std::string& out, uint32_t v)
{
    vuz::u8 bytes[4];
    vuz::io::writeLE32(bytes, v);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void putLE64(std::string& out, uint64_t v)
{
    putLE32(out, static_cast<uint32_t>(v));
    putLE32(out, static_cast<uint32_t>(v >> 32));
}

inline void putS16(std::string& out, int16_t v) { putLE16(out, static_cast<uint16_t>(v)); }

inline void putF32(std::string& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLE32(out, bits);
}

inline void putF64(std::string& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLE64(out, bits);
}

// A fixed-size name field: cut to the size, or padded with NULs up to it.
inline void putName(std::string& out, const std::string& name, size_t size)
{
    const std::string field = name.substr(0, size);
    out += field;
    out.append(size - field.size(), '\0');
}

// Overwrites four bytes written earlier; the offset must lie inside.
inline void patchLE32(std::string& out, size_t at, uint32_t v)
{
    vuz::io::writeLE32(reinterpret_cast<vuz::u8*>(&out[at]), v);
}

// A file under construction. Fields whose value depends on what follows
// (chunk lengths, table offsets) are reserved first and patched at the end.
class ByteWriter
{
public:
    ByteWriter& u8(uint8_t v)
    {
        Bytes.push_back(static_cast<char>(v));
        return *this;
    }
    ByteWriter& le16(uint32_t v)
    {
        putLE16(Bytes, v);
        return *this;
    }
    ByteWriter& s16(int16_t v)
    {
        putS16(Bytes, v);
        return *this;
    }
    ByteWriter& le32(uint32_t v)
    {
        putLE32(Bytes, v);
        return *this;
    }
    ByteWriter& s32(int32_t v) { return le32(static_cast<uint32_t>(v)); }
    ByteWriter& f32(float v)
    {
        putF32(Bytes, v);
        return *this;
    }
    ByteWriter& f64(double v)
    {
        putF64(Bytes, v);
        return *this;
    }
    // The bytes as they are, without a terminator.
    ByteWriter& text(const std::string& s)
    {
        Bytes += s;
        return *this;
    }
    // The text and one NUL.
    ByteWriter& cstring(const std::string& s)
    {
        Bytes += s;
        Bytes.push_back('\0');
        return *this;
    }
    ByteWriter& name(const std::string& s, size_t size)
    {
        putName(Bytes, s, size);
        return *this;
    }

    // The offset the next byte goes to.
    size_t mark() const { return Bytes.size(); }
    // A zero 32-bit field to patch later; its offset.
    size_t reserveLE32()
    {
        const size_t at = mark();
        le32(0);
        return at;
    }
    void patchLE32(size_t at, uint32_t v) { test::patchLE32(Bytes, at, v); }
    // The field at `at` becomes the count of bytes written after it (a chunk length).
    void patchLengthAfter(size_t at) { patchLE32(at, static_cast<uint32_t>(mark() - at - 4)); }
    // The field at `at` becomes the current offset (where the next table starts).
    void patchOffsetHere(size_t at) { patchLE32(at, static_cast<uint32_t>(mark())); }

    size_t size() const { return Bytes.size(); }
    const std::string& bytes() const { return Bytes; }

private:
    std::string Bytes;
};

} // namespace test
