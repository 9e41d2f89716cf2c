#include "common/files/CStream.h"

#include <cstring>

std::uint32_t CStream::ReadLittleEndian(size_t size)
{
    unsigned char bytes[4] = {};
    Read(bytes, size);
    std::uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

size_t CStream::WriteLittleEndian(std::uint32_t value, size_t size)
{
    unsigned char bytes[4];
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return Write(bytes, size);
}

unsigned char CStream::ReadUChar() { return static_cast<unsigned char>(ReadLittleEndian(1)); }

short CStream::ReadShort() { return static_cast<short>(ReadLittleEndian(2)); }

int CStream::ReadInt() { return static_cast<int>(ReadLittleEndian(4)); }

float CStream::ReadFloat()
{
    const std::uint32_t bits = ReadLittleEndian(4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

size_t CStream::WriteUChar(unsigned char value) { return WriteLittleEndian(value, 1); }

size_t CStream::WriteUChar(const unsigned char* value) { return value ? WriteUChar(*value) : Write(nullptr, 1); }

size_t CStream::WriteShort(short value) { return WriteLittleEndian(static_cast<unsigned short>(value), 2); }

size_t CStream::WriteShort(const short* value) { return value ? WriteShort(*value) : Write(nullptr, 2); }

size_t CStream::WriteInt(int value) { return WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }

size_t CStream::WriteInt(const int* value) { return value ? WriteInt(*value) : Write(nullptr, 4); }
