#pragma once

// A name and a number sharing one line of `room` pixels (the gap between
// them included): the number keeps its width, in the first of its two fonts
// that leaves the name at least `least` pixels, and the name gives way from
// its own width down to that. A number too long even then is cut.

class CLumoraFont;

class LineShare
{
public:
    static constexpr int GAP = 6;

    LineShare(CLumoraFont* font, CLumoraFont* smallFont, const char* number, int room, int nameWidth, int least);

    CLumoraFont* NumberFont() const { return m_font; }
    int NameWidth() const { return m_nameWidth; }
    // What is left for the number beside the name.
    int NumberWidth() const { return m_numberWidth; }

private:
    CLumoraFont* m_font;
    int m_nameWidth;
    int m_numberWidth;
};
