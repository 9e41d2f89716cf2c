#pragma once

// A typed reader over a file opened through the engine file system.

#include "core/vuzTypes.h"

namespace vuz {
namespace io {
class IReadFile;
}
} // namespace vuz

class FileStream
{
public:
    FileStream() : m_file(nullptr), m_size(0) {}
    virtual ~FileStream() { Close(); }

    // A missing file stops the program.
    bool Open(const char* fileName);
    void Close();

    // Little-endian; 0 when not open, missing bytes 0.
    vuz::s8 ReadS8();
    vuz::u8 ReadU8();
    vuz::s16 ReadS16();
    vuz::u16 ReadU16();
    vuz::s32 ReadS32();
    vuz::u32 ReadU32();
    vuz::f32 ReadF32();

    // Whence 0 from the start, 1 from the position, 2 from the end.
    void Seek(int offset, int whence);
    // -1 when not open.
    int Tell();

    vuz::s32 GetSize() const { return m_size; }

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

private:
    vuz::io::IReadFile* m_file;
    vuz::s32 m_size;
};
