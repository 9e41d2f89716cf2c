#pragma once

// The first web link of a message body: where it lies in the text, where its
// underline runs on screen in the reading view, and whether a touch hits it.

#include <vector>

class CLumoraFont;

class MessageLink
{
public:
    // The reading view's text column.
    static constexpr int TEXT_LEFT = 105;
    static constexpr int TEXT_RIGHT = 370;
    static constexpr int TEXT_WIDTH = 265;

    // Top-left of the link's first character and of the end of its last line.
    struct Place
    {
        int startX;
        int startY;
        int endX;
        int endY;
    };
    struct Segment
    {
        int x1;
        int y1;
        int x2;
        int y2;
    };

    // Bytes start .. end - 1 of the first "http://" (any case) followed by at
    // least one character, up to the first CR, LF, tab or blank; -1 and -1
    // and false when there is none.
    static bool Find(const char* text, int& start, int& end);

    // The link laid out in the body's font at (x, y) and width, kept inside
    // the text's lines and columns.
    static Place Locate(CLumoraFont& font, const char* text, int x, int y, int width, int start, int end);

    // The underline's lines, for a line height and spacing of the body font.
    static std::vector<Segment> Underline(const Place& place, int lineHeight, int lineSpacing);

    // True when (x, y) lies on the link, for a line height.
    static bool Contains(const Place& place, int lineHeight, int x, int y);

private:
    // Line breaks inside the link; 0 for a line height of 0 or less.
    static int Breaks(const Place& place, int lineHeight);
};
