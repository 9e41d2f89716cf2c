#include "services/korvo/Utf8Text.h"

namespace lumora {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The longest character takes four bytes: a longer run of continuation
// bytes is no character anyway, and is cut where asked.
const int MAX_CHAR_BYTES = 4;

} // namespace

int Utf8CutLength(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    int keep = length;
    while (keep > 0 && length - keep < MAX_CHAR_BYTES - 1 && isContinuation(static_cast<unsigned char>(text[keep])))
        --keep;
    return isContinuation(static_cast<unsigned char>(text[keep])) ? length : keep;
}

std::string Utf8Shortened(const std::string& text, int max)
{
    if (static_cast<int>(text.size()) <= max)
        return text;
    return text.substr(0, static_cast<std::size_t>(Utf8CutLength(text.c_str(), max - 2))) + "..";
}

int Utf8CharLength(const unsigned char* text, int available)
{
    if (available <= 0)
        return 0;
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms, no surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // No overlong forms, nothing above U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || text[1] < low || text[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(text[i]))
            return 0;
    return length;
}

std::string Utf8Repaired(const std::string& text, char standIn)
{
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size;) {
        const int length = Utf8CharLength(bytes + i, size - i);
        if (length == 0) {
            out += standIn;
            ++i;
        } else {
            out.append(text, static_cast<size_t>(i), static_cast<size_t>(length));
            i += length;
        }
    }
    return out;
}

} // namespace lumora
