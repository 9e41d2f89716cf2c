/*
 * Appends formatted pieces to one fixed buffer; the first piece that does not fit whole is cut off
 * again, and from then on every later piece is ignored.
 */
#include "services/korvo/KorvoRequestText.h"

#include <cstdarg>
#include <cstdio>

namespace lumora {

KorvoRequestText& KorvoRequestText::Add(const char* format, ...)
{
    if (m_overflow)
        return *this;
    va_list args;
    va_start(args, format);
    const int room = ROOM - m_length;
    const int written = std::vsnprintf(m_text + m_length, static_cast<size_t>(room), format, args);
    va_end(args);
    if (written < 0 || written >= room) {
        m_overflow = true;
        m_text[m_length] = 0;
        return *this;
    }
    m_length += written;
    return *this;
}

} // namespace lumora
