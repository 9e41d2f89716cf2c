#pragma once

// A paragraph of at most a few lines centred on a height, beside a box at
// its right (a figure drawn at the line's end): a line whose band crosses
// the box ends a gap before the box's left side, and the lines clear of it
// use the whole width. It takes the fewest lines that hold the text; when
// even the most do not, the last shows the start of the rest cut with "..".

#include <string>
#include <vector>

class CLumoraFont;

namespace lumora {
class CLumoraGraphics;
}

class PageBeside
{
public:
    static constexpr int GAP = 6;

    struct Box
    {
        int left, top, bottom;
    };
    struct Line
    {
        std::string text;
        // The line's middle, and the room it was broken for.
        int y;
        int width;
        // The rest of the text, cut with ".." to the width when drawn.
        bool rest;
    };

    PageBeside(CLumoraFont* font, const char* text, int x, int y, int width, int lines, Box box);

    // Each line from x, centred on its height.
    void Draw(lumora::CLumoraGraphics* g) const;
    const std::vector<Line>& Lines() const { return m_lines; }

private:
    // The text in `count` lines, or false when they do not hold it all.
    bool Place(const char* text, int count, bool cutLast);
    int WidthAt(int y) const;

    CLumoraFont* m_font;
    int m_x;
    int m_y;
    int m_width;
    Box m_box;
    std::vector<Line> m_lines;
};
