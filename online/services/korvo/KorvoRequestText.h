#pragma once

// A request text composed piece by piece in a fixed buffer. A text that would
// not fit is marked, never overrun: such a request is refused before sending.

namespace lumora {

class KorvoRequestText
{
public:
    static constexpr int ROOM = 1024;

    // Appends printf-formatted text.
    KorvoRequestText& Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* Text() const { return m_text; }
    int Length() const { return m_length; }
    bool Fits() const { return !m_overflow; }

private:
    char m_text[ROOM] = {};
    int m_length = 0;
    bool m_overflow = false;
};

} // namespace lumora
