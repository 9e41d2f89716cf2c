/*
 * Moves a position through one memory buffer and copies bytes in or out there. The position stays
 * between 0 and m_length: transfers are clamped to what is left, and SetPosition refuses a target
 * at or past the end. m_owner decides whether the buffer is freed here or left to the caller.
 */
#include "common/files/CMemoryStream.h"

#include "common/base/GameAssert.h"
#include "common/files/CFileStream.h"

#include <cstring>

CMemoryStream::CMemoryStream(char* data, unsigned long length)
    : mpData(data), m_position(0), m_length(length), m_owner(false)
{
}

CMemoryStream::~CMemoryStream() { FreeOwnedData(); }

void CMemoryStream::FreeOwnedData()
{
    if (m_owner)
        delete[] mpData;
    mpData = nullptr;
    m_owner = false;
}

void CMemoryStream::Attach(CFileStream& f)
{
    FreeOwnedData();
    mpData = f.m_buffer;
    m_length = f.m_length;
    m_position = 0;
    m_owner = true;
    // Without this both streams would delete the same array.
    f.m_buffer = nullptr;
    f.m_length = 0;
}

size_t CMemoryStream::Read(void* out, size_t n)
{
    GAME_ASSERT(out);
    GAME_ASSERT(mpData);
    // The position never passes the length, so the subtraction cannot wrap. With 10 bytes and
    // position 8, a request for 5 moves 2.
    if (n >= m_length - m_position)
        n = m_length - m_position;
    std::memcpy(out, mpData + m_position, n);
    m_position += n;
    return n;
}

size_t CMemoryStream::Write(void* in, size_t n)
{
    GAME_ASSERT(in);
    GAME_ASSERT(mpData);
    // The buffer's end is a hard limit: what does not fit is not written.
    if (n > m_length - m_position)
        n = m_length - m_position;
    std::memcpy(mpData + m_position, in, n);
    m_position += n;
    return n;
}

size_t CMemoryStream::SetPosition(size_t p)
{
    GAME_ASSERT(mpData);
    if (p >= m_length)
        return 0;
    const size_t old = m_position;
    m_position = p;
    return p - old;
}

size_t CMemoryStream::Seek(size_t offset, int whence)
{
    GAME_ASSERT(mpData);
    switch (whence) {
    case 0:
        // Starting from 0 makes the returned distance equal the offset; a refused offset leaves
        // the position at 0.
        m_position = 0;
        return SetPosition(offset);
    case 1:
        return SetPosition(m_position + offset);
    case 2:
        // Length 10 and offset 0 give 9, the last byte. For an empty buffer this wraps to a huge
        // value, which SetPosition refuses.
        return SetPosition(m_length - 1 + offset);
    default:
        return 0;
    }
}

void* CMemoryStream::CloneTo(void* dst, size_t size) const
{
    if (!dst || size < m_length || (!mpData && m_length > 0))
        return nullptr;
    if (m_length > 0)
        std::memcpy(dst, mpData, m_length);
    return dst;
}
