// Any bytes as a message body: its first link must lie inside the text and
// begin with the prefix, and the underline and touch area laid out by the
// font at any width and scroll stay inside the text's lines and columns.

#include "ClientFontFuzz.h"

#include "client/text/MessageLink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <strings.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<char> file = fuzz::fontFile();
    static CLumoraASprite sprite(file.data(), 0, static_cast<int>(file.size()));
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 300;
    const int y = 115 - data[1] * 4;
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    text = text.c_str(); // the client's texts end at their first zero
    const int length = static_cast<int>(text.size());

    int start = 0;
    int end = 0;
    const bool found = MessageLink::Find(text.c_str(), start, end);
    if (found != (start >= 0) || (!found && end != -1))
        __builtin_trap();
    if (found && (end > length || start + 7 > end || strncasecmp(text.c_str() + start, "http://", 7) != 0))
        __builtin_trap();

    CLumoraFont font;
    font.SetSprite(&sprite);
    const MessageLink::Place place = MessageLink::Locate(font, text.c_str(), 105, y, width,
                                                         found ? start : data[0] - 128, found ? end : data[1]);
    const int lines = font.InitPage(text.c_str(), width);
    const int bottom = y + (lines > 1 ? lines - 1 : 0) * font.GetLineHeight();
    if (place.startX < 105 || place.startX > 105 + width || place.endX < 105 || place.endX > 105 + width)
        __builtin_trap();
    if (place.startY < y || place.endY < place.startY || place.endY > bottom)
        __builtin_trap();
    const std::vector<MessageLink::Segment> underline =
        MessageLink::Underline(place, font.GetLineHeight(), font.GetLineSpacing());
    if (underline.empty() || static_cast<int>(underline.size()) > lines)
        __builtin_trap();
    for (const MessageLink::Segment& s : underline)
        if (s.x1 < 105 || (s.x2 > 105 + width && s.x2 != MessageLink::TEXT_RIGHT) || s.y1 != s.y2)
            __builtin_trap();
    volatile bool hit = MessageLink::Contains(place, font.GetLineHeight(), data[0] + 100, y + data[1]);
    (void)hit;
    return 0;
}
