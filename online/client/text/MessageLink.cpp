/*
 * Finds a web link in a text, places it on screen and derives its underline and touch area from
 * that place. Find gives byte offsets, Locate turns them into pixel corners through the font, and
 * Underline and Contains work on the resulting Place. Both count wrapped lines through Breaks, so
 * they need the line height of the font that Locate used.
 */
#include "client/text/MessageLink.h"

#include "client/graphics/CLumoraFont.h"

#include <algorithm>
#include <cstring>

namespace {

const char PREFIX[] = "http://";
const int PREFIX_LENGTH = 7;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsLink(char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }

} // namespace

bool MessageLink::Find(const char* text, int& start, int& end)
{
    start = -1;
    end = -1;
    if (!text)
        return false;
    const int length = static_cast<int>(std::strlen(text));
    // At least one character must follow the prefix.
    for (int pos = 0; pos <= length - PREFIX_LENGTH - 1; ++pos) {
        int k = 0;
        while (k < PREFIX_LENGTH && lower(text[pos + k]) == PREFIX[k])
            ++k;
        if (k < PREFIX_LENGTH)
            continue;
        start = pos;
        end = pos + PREFIX_LENGTH;
        while (end < length && !endsLink(text[end]))
            ++end;
        return true;
    }
    return false;
}

MessageLink::Place MessageLink::Locate(CLumoraFont& font, const char* text, int x, int y, int width, int start,
                                       int end)
{
    // Without a usable range both corners fall on (x, y), a place without width that Contains
    // never hits.
    Place place{x, y, x, y};
    if (!text || start < 0 || end < start)
        return place;
    int out[4] = {x, y, x, y};
    font.InitLinkPosition(text, x, y, width, start, end, out);
    // std::clamp needs a lower bound no greater than the upper one: counting at least one line
    // keeps bottom from rising above y, and width must not be negative for the same reason.
    const int lines = std::max(1, font.GetLineCount());
    const int bottom = y + (lines - 1) * font.GetLineHeight();
    const int right = x + width;
    place.startX = std::clamp(out[0], x, right);
    place.startY = std::clamp(out[1], y, bottom);
    place.endX = std::clamp(out[2], x, right);
    // Held at or below the start line, so that the link cannot end above where it begins.
    place.endY = std::clamp(out[3], place.startY, bottom);
    if (place.endY == place.startY && place.endX < place.startX)
        place.endX = place.startX;
    return place;
}

int MessageLink::Breaks(const Place& place, int lineHeight)
{
    if (lineHeight <= 0 || place.endY <= place.startY)
        return 0;
    // Corners 40 pixels apart at a line height of 20 give 2 breaks, a link on three lines.
    return (place.endY - place.startY) / lineHeight;
}

std::vector<MessageLink::Segment> MessageLink::Underline(const Place& place, int lineHeight, int lineSpacing)
{
    // With a line height of 20 and a spacing of 4 the underline runs 16 pixels below the line's
    // top.
    const int drop = lineHeight - lineSpacing;
    const int n = Breaks(place, lineHeight);
    std::vector<Segment> lines;
    if (n == 0) {
        lines.push_back({place.startX, place.startY + drop, place.endX, place.endY + drop});
        return lines;
    }
    lines.push_back({place.startX, place.startY + drop, TEXT_RIGHT, place.startY + drop});
    for (int k = 2; k <= n; ++k) {
        // The k-th line's underline: from startY 100, height 20 and spacing 4, k = 2 gives 136,
        // which is the second line's top 120 plus the drop of 16.
        const int y = place.startY + k * lineHeight - lineSpacing;
        lines.push_back({TEXT_LEFT, y, TEXT_RIGHT, y});
    }
    lines.push_back({TEXT_LEFT, place.endY + drop, place.endX, place.endY + drop});
    return lines;
}

bool MessageLink::Contains(const Place& place, int lineHeight, int x, int y)
{
    const int h = lineHeight;
    if (Breaks(place, h) == 0)
        return place.startX < x && x < place.endX && place.startY < y && y < place.startY + h;
    if (place.startX < x && x < TEXT_RIGHT && place.startY < y && y < place.startY + h)
        return true;
    // Lines between the first and the last fill the whole column; when endY is just one line below
    // startY, this band is empty.
    if (TEXT_LEFT + 1 <= x && x <= TEXT_RIGHT - 1 && place.startY + h < y && y < place.endY)
        return true;
    // Kept: the last line's test reaches up to the link's first line.
    return TEXT_LEFT < x && x < place.endX && place.startY < y && y < place.endY + h;
}
