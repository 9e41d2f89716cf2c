#pragma once

// The client's stream base: a cursor over bytes, read and written as
// little- or big-endian values. The typed reads are built on Read and
// Write, so a stream supplies those and its cursor; bytes past the end of
// the data read as 0.

namespace lumora {

class CLumoraStream
{
public:
    virtual ~CLumoraStream() {}

    virtual int GetLength() = 0;
    virtual int GetPosition() = 0;
    virtual int SetPosition(int position) = 0;
    virtual int Skip(int count) = 0;
    virtual int IsReadOnly() = 0;
    // Returns the number of bytes transferred.
    virtual int Read(void* buffer, int count) = 0;
    virtual int ReadByte();
    virtual int ReadUByte();
    virtual int ReadShortLE();
    virtual int ReadUShortLE();
    virtual int ReadIntLE();
    virtual int ReadUIntLE();
    virtual int ReadShortBE();
    virtual int ReadUShortBE();
    virtual int ReadIntBE();
    virtual int ReadUIntBE();
    virtual int Write(const void* buffer, int count) = 0;
    virtual int WriteByte(int value);
    virtual int WriteShortLE(int value);
    virtual int WriteIntLE(int value);
    virtual int WriteShortBE(int value);
    virtual int WriteIntBE(int value);
    virtual int Close() = 0;

private:
    // The value of `size` bytes in the given order; missing bytes are 0.
    unsigned readUnsigned(int size, bool bigEndian);
    int writeValue(unsigned value, int size, bool bigEndian);
};

} // namespace lumora
