/*
 * Measures the number's text to divide a line between it and a name.
 */
#include "client/screens/LineShare.h"

#include "client/graphics/CLumoraFont.h"

#include <algorithm>

namespace {

int widthOf(CLumoraFont* font, const char* text)
{
    if (!font)
        return 0;
    font->UpdateStringSizeEN(text);
    return font->GetStringSize();
}

} // namespace

LineShare::LineShare(CLumoraFont* font, CLumoraFont* smallFont, const char* number, int room, int nameWidth,
                     int least)
    : m_font(font), m_nameWidth(0), m_numberWidth(0)
{
    const int space = room - GAP;
    // With room 200 and least 80, space is 194; a number 120 wide exceeds 114, so the small font
    // is taken.
    if ((!m_font || widthOf(m_font, number) > space - least) && smallFont)
        m_font = smallFont;
    m_nameWidth = std::max(least, std::min(nameWidth, space - widthOf(m_font, number)));
    m_numberWidth = space - m_nameWidth;
}
