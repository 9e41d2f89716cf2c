#pragma once

// A byte stream with typed little-endian reads and writes on top of its two
// byte operations.

#include <cstddef>
#include <cstdint>

class CStream
{
public:
    virtual ~CStream() {}

    // Both return the number of bytes moved.
    virtual size_t Read(void* out, size_t n) = 0;
    virtual size_t Write(void* in, size_t n) = 0;

    // Bytes missing at the end of the data read as 0.
    unsigned char ReadUChar();
    short ReadShort();
    int ReadInt();
    float ReadFloat();

    // Least significant byte first; each returns the bytes written. A null
    // pointer reaches Write, which refuses it.
    size_t WriteUChar(unsigned char value);
    size_t WriteUChar(const unsigned char* value);
    size_t WriteShort(short value);
    size_t WriteShort(const short* value);
    size_t WriteInt(int value);
    size_t WriteInt(const int* value);

private:
    std::uint32_t ReadLittleEndian(size_t size);
    size_t WriteLittleEndian(std::uint32_t value, size_t size);
};
