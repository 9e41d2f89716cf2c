/*
 * Builds typed values on the raw Read and Write that a derived class supplies. Values pass through
 * a four-byte array in little-endian order, so the stored form does not depend on the machine's
 * own byte order. The position and the end of the data are left to the derived class.
 */
#include "common/files/CStream.h"

#include "io/LittleEndian.h"

#include <cstring>

// size is 1, 2 or 4: the bytes not read stay zero.
std::uint32_t CStream::ReadLittleEndian(size_t size)
{
    vuz::u8 bytes[4] = {};
    Read(bytes, size);
    return vuz::io::readLE32(bytes);
}

size_t CStream::WriteLittleEndian(std::uint32_t value, size_t size)
{
    vuz::u8 bytes[4];
    vuz::io::writeLE32(bytes, value);
    // Only the low bytes go out: 0x1234 with size 2 writes 34 12.
    return Write(bytes, size);
}

unsigned char CStream::ReadUChar() { return static_cast<unsigned char>(ReadLittleEndian(1)); }

short CStream::ReadShort() { return static_cast<short>(ReadLittleEndian(2)); }

int CStream::ReadInt() { return static_cast<int>(ReadLittleEndian(4)); }

float CStream::ReadFloat()
{
    const std::uint32_t bits = ReadLittleEndian(4);
    float value;
    // Copying the bits avoids a numeric conversion: 0x3F800000 becomes 1.0, not 1065353216.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

size_t CStream::WriteUChar(unsigned char value) { return WriteLittleEndian(value, 1); }

size_t CStream::WriteUChar(const unsigned char* value) { return value ? WriteUChar(*value) : Write(nullptr, 1); }

size_t CStream::WriteShort(short value) { return WriteLittleEndian(static_cast<unsigned short>(value), 2); }

size_t CStream::WriteShort(const short* value) { return value ? WriteShort(*value) : Write(nullptr, 2); }

size_t CStream::WriteInt(int value) { return WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }

size_t CStream::WriteInt(const int* value) { return value ? WriteInt(*value) : Write(nullptr, 4); }
