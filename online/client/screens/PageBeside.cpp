/*
 * Breaks a paragraph into lines once, when the object is built, so that Draw only paints stored
 * results. The constructor tries one line, then two and so on, and each try rebuilds m_lines from
 * nothing. Adding a line moves the whole block up by half a line height, so the room of each line
 * is asked for again through WidthAt on every try.
 */
#include "client/screens/PageBeside.h"

#include "client/graphics/CLumoraFont.h"
#include "client/ui/ScreenArt.h"

#include <algorithm>
#include <cstring>

PageBeside::PageBeside(CLumoraFont* font, const char* text, int x, int y, int width, int lines, Box box)
    : m_font(font), m_x(x), m_y(y), m_width(width), m_box(box)
{
    if (!m_font || !text || !text[0] || lines < 1)
        return;
    for (int count = 1; count < lines; ++count)
        if (Place(text, count, false))
            return;
    Place(text, lines, true);
}

int PageBeside::WidthAt(int y) const
{
    // The band is compared with strict signs, so a line that only touches the box's edge keeps the
    // full width: height 20 at y 100 covers 80 + 10 = 90 to 110, and a box whose top is 110 is
    // clear of it.
    const int height = m_font->GetFontHeight();
    const int top = y - (height >> 1);
    const bool crosses = top < m_box.bottom && top + height > m_box.top && m_box.left < m_x + m_width;
    return crosses ? std::max(0, m_box.left - GAP - m_x) : m_width;
}

bool PageBeside::Place(const char* text, int count, bool cutLast)
{
    m_lines.clear();
    const int lineHeight = m_font->GetLineHeight();
    // As the font centres a block of lines on y.
    const int first = m_y - ((lineHeight * (count - 1)) >> 1);
    const int length = static_cast<int>(std::strlen(text));
    int at = 0;
    for (int i = 0; i < count && at < length; ++i) {
        const int y = first + i * lineHeight;
        const int width = WidthAt(y);
        const char* rest = text + at;
        // GetLineEnd below reads the breaks this call leaves in the font, so the two must stay
        // together.
        const int breaks = m_font->InitPage(rest, width);
        if (i == count - 1 && breaks > 1) {
            if (!cutLast)
                return false;
            std::string shown(rest);
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            m_lines.push_back(Line{shown, y, width, true});
            return true;
        }
        // A line broken at a space or a new line leaves it out.
        const int end = m_font->GetLineEnd(0);
        // For "abc def" broken at the space, end is 3: three characters are shown and the text
        // goes on at 4. Broken inside a word, end is the last character kept, so end + 1 are
        // shown. The min keeps the read on the terminator at the latest.
        const char after = rest[std::min(end, length - at)];
        const int shown = after == ' ' || after == '\n' || after == '\0' ? end : end + 1;
        m_lines.push_back(Line{std::string(rest, static_cast<size_t>(std::max(0, shown))), y, width, false});
        at += end + 1;
    }
    return at >= length;
}

void PageBeside::Draw(lumora::CLumoraGraphics* g) const
{
    for (const Line& line : m_lines) {
        if (line.rest)
            m_font->DrawString(g, line.text.c_str(), m_x, line.y, ANCHOR_LEFT_MIDDLE, line.width);
        else
            m_font->DrawString(g, line.text.c_str(), m_x, line.y, ANCHOR_LEFT_MIDDLE);
    }
}
