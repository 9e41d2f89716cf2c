#pragma once

// Reads and writes bytes at a position in a memory buffer: a caller's buffer,
// or a file buffer taken over from a CFileStream, which it then frees.

#include "common/files/CStream.h"

class CFileStream;

class CMemoryStream : public CStream
{
public:
    // Position 0; the caller keeps the buffer.
    CMemoryStream(char* data, unsigned long length);
    ~CMemoryStream() override;

    // Takes the file stream's buffer and length over, leaving it empty.
    void Attach(CFileStream& f);

    // Both stop at the end of the buffer and return the bytes moved.
    size_t Read(void* out, size_t n) override;
    size_t Write(void* in, size_t n) override;

    // Refused (0) at or past the end; otherwise the distance moved, wrapped
    // as size_t when moving back.
    size_t SetPosition(size_t p);
    size_t Seek(size_t p) { return SetPosition(p); }
    // Whence 0 from the start, 1 from the position, 2 from the last byte;
    // offsets below zero wrap as size_t.
    size_t Seek(size_t offset, int whence);

    // Copies the whole buffer out when the destination is large enough.
    void* CloneTo(void* dst, size_t size) const;

    char* GetData() const { return mpData; }
    size_t GetPosition() const { return m_position; }
    size_t GetLength() const { return m_length; }

    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

private:
    void FreeOwnedData();

    char* mpData;
    size_t m_position;
    size_t m_length;
    bool m_owner;
};
