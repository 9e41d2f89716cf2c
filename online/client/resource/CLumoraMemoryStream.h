#pragma once

// A stream over bytes in memory: a caller's buffer, a new one, or a whole
// resource loaded by name. Reads and writes stop at the length.

#include "client/resource/CLumoraStream.h"

namespace lumora {

class CLumoraMemoryStream : public CLumoraStream
{
public:
    // Wraps the caller's buffer, which stays the caller's.
    CLumoraMemoryStream(void* buffer, int length);
    // A zero-filled buffer of its own.
    explicit CLumoraMemoryStream(int size);
    // The whole resource of that name, from an open pack or else from the
    // plain file; empty when neither has it.
    explicit CLumoraMemoryStream(const char* name);
    // Takes a buffer, owned or not.
    CLumoraMemoryStream(char* buffer, int length, bool owns);
    ~CLumoraMemoryStream() override { Close(); }

    char* GetBuffer() { return m_buffer; }

    int GetLength() override { return m_length; }
    int GetPosition() override { return static_cast<int>(m_cursor - m_buffer); }
    int SetPosition(int position) override;
    int Skip(int count) override;
    int IsReadOnly() override { return 0; }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int Close() override;

    CLumoraMemoryStream(const CLumoraMemoryStream&) = delete;
    CLumoraMemoryStream& operator=(const CLumoraMemoryStream&) = delete;

private:
    // How many of `count` bytes fit between the cursor and the end.
    int fitting(int count) const;

    char* m_buffer;
    char* m_cursor;
    int m_length;
    bool m_ownsBuffer;
};

} // namespace lumora
