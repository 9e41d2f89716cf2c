#include "io/TextFormats.h"

namespace vuz {
namespace io {

namespace {

// The byte the 8-bit reader widened into the unit, or -1 when the unit is
// no such byte.
s32 byteOf(wchar_t unit)
{
    if (unit >= -128 && unit < 0)
        return unit + 256;
    return unit >= 0 && unit < 128 ? unit : -1;
}

bool isContinuation(s32 byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the well-formed UTF-8 sequence (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF) at the units, its character in
// *character; 0 when none starts there.
u32 utf8Sequence(const wchar_t* units, u32* character)
{
    const s32 lead = byteOf(units[0]);
    u32 length = 0;
    s32 secondLow = 0x80;
    s32 secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }

    const u32 leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    u32 value = static_cast<u32>(lead) & leadBits[length];
    for (u32 k = 1; k < length; ++k) {
        // The text's terminator is no byte, so a cut sequence ends here.
        const s32 byte = byteOf(units[k]);
        if (!isContinuation(byte) || (k == 1 && (byte < secondLow || byte > secondHigh)))
            return 0;
        value = (value << 6) | (static_cast<u32>(byte) & 0x3F);
    }
    *character = value;
    return length;
}

bool isHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

void appendUtf8(core::array<u8>& bytes, u32 c)
{
    if (c < 0x80) {
        bytes.push_back(static_cast<u8>(c));
    } else if (c < 0x800) {
        bytes.push_back(static_cast<u8>(0xC0 | (c >> 6)));
        bytes.push_back(static_cast<u8>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(static_cast<u8>(0xE0 | (c >> 12)));
        bytes.push_back(static_cast<u8>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<u8>(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(static_cast<u8>(0xF0 | ((c >> 18) & 0x07)));
        bytes.push_back(static_cast<u8>(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(static_cast<u8>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<u8>(0x80 | (c & 0x3F)));
    }
}

void decodeAsWritten(core::stringw& text, ETEXT_FORMAT source)
{
    const bool utf16 = source == TF_UTF16_LE || source == TF_UTF16_BE;
    const bool bytes = source == TF_ASCII || source == TF_UTF8;
    if (!utf16 && !bytes)
        return;

    // A character never takes more units than it was read from, so the
    // characters are written over the units they come from.
    const u32 length = text.size();
    u32 kept = 0;
    for (u32 i = 0; i < length;) {
        u32 character = 0;
        if (utf16 && isHighSurrogate(text[i]) && i + 1 < length && isLowSurrogate(text[i + 1])) {
            character = 0x10000 + ((static_cast<u32>(text[i]) - 0xD800) << 10) + (static_cast<u32>(text[i + 1]) - 0xDC00);
            text[kept++] = static_cast<wchar_t>(character);
            i += 2;
        } else if (const u32 sequence = bytes ? utf8Sequence(text.c_str() + i, &character) : 0) {
            text[kept++] = static_cast<wchar_t>(character);
            i += sequence;
        } else {
            text[kept++] = text[i];
            ++i;
        }
    }
    text.truncate(kept);
}

} // namespace io
} // namespace vuz
