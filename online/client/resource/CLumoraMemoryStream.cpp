/*
 * Serves reads and writes from one block of memory through a cursor that stays between the start
 * and the length. The public constructors all go through the one taking an ownership flag, which
 * decides whether Close frees the block. An empty or closed stream has null pointers and length 0,
 * so transfers return 0.
 */
#include "client/resource/CLumoraMemoryStream.h"

#include "client/app/CLumora.h"
#include "client/resource/CLumoraResourceManager.h"

#include <cstring>

namespace lumora {

CLumoraMemoryStream::CLumoraMemoryStream(void* buffer, int length)
    : CLumoraMemoryStream(static_cast<char*>(buffer), length, false)
{
}

CLumoraMemoryStream::CLumoraMemoryStream(int size) : CLumoraMemoryStream(nullptr, 0, true)
{
    if (size > 0) {
        // Allocated with new[] because Close releases owned buffers with delete[]. A size of 0 or
        // less leaves the stream empty.
        m_buffer = m_cursor = new char[static_cast<std::size_t>(size)]();
        m_length = size;
    }
}

CLumoraMemoryStream::CLumoraMemoryStream(const char* name) : CLumoraMemoryStream(nullptr, 0, true)
{
    char* buffer = nullptr;
    int length = 0;
    // The loaded buffer becomes the stream's own, to be freed by Close. On failure the stream
    // keeps the empty state set by the delegated constructor.
    if (CLumoraResourceManager::LoadResource(GetResourceManager(), name, buffer, length)) {
        m_buffer = m_cursor = buffer;
        m_length = length;
    }
}

CLumoraMemoryStream::CLumoraMemoryStream(char* buffer, int length, bool owns)
    : m_buffer(buffer), m_cursor(buffer), m_length(buffer && length > 0 ? length : 0), m_ownsBuffer(owns)
{
}

int CLumoraMemoryStream::SetPosition(int position)
{
    if (position < 0)
        position = 0;
    if (position > m_length)
        position = m_length;
    m_cursor = m_buffer + position;
    return 1;
}

int CLumoraMemoryStream::Skip(int count)
{
    // Added in 64 bits, since a large count could overflow an int before it is clamped.
    const long long position = static_cast<long long>(GetPosition()) + count;
    return SetPosition(position < 0 ? 0 : position > m_length ? m_length : static_cast<int>(position));
}

int CLumoraMemoryStream::fitting(int count) const
{
    const int left = m_length - static_cast<int>(m_cursor - m_buffer);
    if (count <= 0)
        return 0;
    // With length 10 and the cursor at 8, a count of 5 yields 2, so a transfer is cut short rather
    // than refused.
    return count < left ? count : left;
}

int CLumoraMemoryStream::Read(void* buffer, int count)
{
    const int n = fitting(count);
    if (n > 0) {
        std::memcpy(buffer, m_cursor, static_cast<std::size_t>(n));
        m_cursor += n;
    }
    return n;
}

int CLumoraMemoryStream::Write(const void* buffer, int count)
{
    const int n = fitting(count);
    if (n > 0) {
        std::memcpy(m_cursor, buffer, static_cast<std::size_t>(n));
        m_cursor += n;
    }
    return n;
}

int CLumoraMemoryStream::Close()
{
    if (m_ownsBuffer)
        delete[] m_buffer;
    // Clearing the pointers lets the destructor run Close again after an explicit call: the second
    // delete[] then gets null.
    m_buffer = m_cursor = nullptr;
    m_length = 0;
    return 0;
}

} // namespace lumora
