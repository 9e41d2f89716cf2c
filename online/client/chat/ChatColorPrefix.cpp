/*
 * Reads and writes the colour index that travels ahead of a chat line, as in \3\hello. Read copies
 * no text: it returns a pointer past the prefix inside the caller's string, which must live as
 * long as the result is used. Write builds the same form, and ColorWord turns an index into the
 * colour to draw.
 */
#include "client/chat/ChatColorPrefix.h"

#include "services/korvo/Utf8Text.h"

#include <cstdio>
#include <cstring>

const unsigned g_chatColor[8] = {0xff692500, 0xff00167e, 0xff005483, 0xff006a0e,
                                 0xff928000, 0xff810259, 0xff000000, 0xffa30001};

namespace {

const char PREFIX_MARK = '\\';

} // namespace

const char* ChatColorPrefix::Read(const char* text, int* colour)
{
    int found = 0;
    const char* start = text ? text : "";
    if (start[0] == PREFIX_MARK) {
        const char* close = nullptr;
        for (int i = 1; i <= MAX_DIGITS + 1 && start[i] != '\0'; ++i) {
            if (start[i] == PREFIX_MARK) {
                close = start + i;
                break;
            }
        }
        if (close) {
            // At most seven characters are copied into eight zeroed bytes, so sscanf finds a
            // terminator and the number fits an int. An unusable number, as in \9\hi, gives colour
            // 0, yet the prefix is still skipped.
            char digits[MAX_DIGITS + 1] = {};
            std::memcpy(digits, start + 1, static_cast<size_t>(close - start - 1));
            int value = 0;
            if (std::sscanf(digits, "%d", &value) == 1 && value >= 0 && value < COLOR_COUNT)
                found = value;
            start = close + 1;
        }
    }
    if (colour)
        *colour = found;
    return start;
}

int ChatColorPrefix::Write(char* out, int size, int colour, const char* text)
{
    if (!out || size < 1)
        return 0;
    int length = std::snprintf(out, static_cast<size_t>(size), "%c%d%c", PREFIX_MARK, colour, PREFIX_MARK);
    // snprintf returns the length the whole prefix needs, so reaching size means it was cut; out
    // is then emptied rather than left with half a prefix.
    if (length >= size) {
        out[0] = '\0';
        return 0;
    }
    const char* body = text ? text : "";
    int room = size - 1 - length;
    int take = static_cast<int>(std::strlen(body));
    // Never leave half a UTF-8 character at the end.
    if (take > room)
        take = lumora::Utf8CutLength(body, room);
    std::memcpy(out + length, body, static_cast<size_t>(take));
    out[length + take] = '\0';
    return length + take;
}

unsigned ChatColorPrefix::ColorWord(int colour)
{
    return g_chatColor[colour >= 0 && colour < COLOR_COUNT ? colour : 0];
}
