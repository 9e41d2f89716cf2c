/*
 * Cuts, measures and repairs UTF-8 text held as bytes. Utf8Read does the decoding and its checks;
 * Utf8CharLength reduces its answer to a length, and Utf8Repaired walks a text by that length.
 * Cutting does not decode: Utf8CutLength only looks for continuation bytes at the cut, and
 * Utf8Shortened adds the dots.
 */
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
    // text[keep] is the first byte dropped, so text[length] must be readable, if only as a
    // terminator. Cutting C3 A9 at 1 finds A9 there and steps back to 0, dropping the whole
    // character.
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

Utf8Step Utf8Read(const unsigned char* text, int available)
{
    if (available <= 0)
        return {-1, 0};
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return {lead, 1};
    int length = 0;
    int value = 0;
    int least = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return {-1, 1};
    }
    int taken = 1;
    for (; taken < length && taken < available && isContinuation(text[taken]); ++taken)
        value = (value << 6) | (text[taken] & 0x3F);
    const bool whole = taken == length;
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (!whole || value < least || surrogate || value > 0x10FFFF)
        return {-1, taken};
    return {value, length};
}

int Utf8CharLength(const unsigned char* text, int available)
{
    const Utf8Step step = Utf8Read(text, available);
    return step.codePoint >= 0 ? step.length : 0;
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
