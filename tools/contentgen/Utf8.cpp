/*
 * Decodes UTF-8 text to code points in one pass. The lead byte fixes the sequence length and the
 * smallest code allowed for it, the continuation bytes add six bits each, and the result is
 * range-checked before it is stored. The first error stops the pass, leaving the code points
 * decoded so far in out.
 */
#include "contentgen/Utf8.h"

namespace contentgen {

namespace {

std::string atByte(const char* what, std::size_t offset)
{
    return std::string(what) + " at byte " + std::to_string(offset);
}

} // namespace

bool decodeUtf8(const std::string& text, std::u32string& out, std::string& error)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            smallest = 0x10000;
        } else {
            error = atByte("invalid UTF-8 lead byte", i);
            return false;
        }
        // i + extra is the sequence's last byte, so this test keeps the loop below inside the
        // text.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            error = atByte("UTF-8 sequence cut short", i);
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                error = atByte("invalid UTF-8 continuation byte", i + k);
                return false;
            }
            // For E2 82 AC, code goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is refused.
        if (code < smallest) {
            error = atByte("overlong UTF-8 sequence", i);
            return false;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            error = atByte("UTF-8 sequence outside Unicode", i);
            return false;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace contentgen
