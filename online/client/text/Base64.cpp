/*
 * Converts bytes to Base64 text and back, three bytes against four characters, through a 24-bit
 * group filled from its high end. The block-returning encoder and decoder free what the caller's
 * pointer holds and store a new[] block there, so that pointer must be null or own a new[] block
 * on entry. base64_text wraps the encoder for NUL-terminated texts, while the in-place decoder
 * does the decoder's arithmetic inside the caller's own buffer.
 */
#include "client/text/Base64.h"

#include <cstdint>
#include <cstring>

namespace lumora {

namespace {
const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" falls through to 0 like other foreign characters, so the decoders need no branch for padding
// inside a group.
unsigned SixBitsOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}
} // namespace

void base64_encode(const unsigned char* data, int length, char*& out, int& outLength)
{
    if (!data || length < 0) {
        delete[] out;
        out = nullptr;
        outLength = -1;
        return;
    }
    // The old block goes before the input is read, so data must not point into it.
    delete[] out;
    // Rounds up to whole groups, in 64 bits so that length + 2 cannot overflow: 4 bytes give 6 / 3
    // * 4 = 8 characters.
    const int64_t size = (static_cast<int64_t>(length) + 2) / 3 * 4;
    out = new char[size + 1];
    int written = 0;
    for (int i = 0; i < length; i += 3) {
        const int left = length - i;
        // Absent bytes stay 0 in the group: the single byte "M" (0x4D) makes 0x4D0000, whose top
        // two sixes are 19 and 16, hence "TQ==".
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (left > 1)
            group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (left > 2)
            group |= data[i + 2];
        out[written++] = ALPHABET[(group >> 18) & 63];
        out[written++] = ALPHABET[(group >> 12) & 63];
        out[written++] = left > 1 ? ALPHABET[(group >> 6) & 63] : '=';
        out[written++] = left > 2 ? ALPHABET[group & 63] : '=';
    }
    out[written] = '\0';
    outLength = written;
}

void base64_decode(const char* text, int length, unsigned char*& out, int& outLength)
{
    if (!text || length < 0) {
        delete[] out;
        out = nullptr;
        outLength = -1;
        return;
    }
    delete[] out;
    int padding = 0;
    if (length >= 1 && text[length - 1] == '=')
        ++padding;
    if (length >= 2 && text[length - 2] == '=')
        ++padding;
    // Eight characters ending in one "=" give 6 - 1 = 5 bytes; a lone "=" gives 0 - 1, which the
    // clamp lifts to 0.
    int64_t size = static_cast<int64_t>(length) * 3 / 4 - padding;
    if (size < 0)
        size = 0;
    // At least one byte is allocated, so an empty result is still a non-null block, unlike refused
    // input.
    out = new unsigned char[size > 0 ? size : 1];
    int64_t written = 0;
    // A last group shorter than four characters reads as if filled with 'A'.
    for (int i = 0; i < length && written < size; i += 4) {
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k)
            group = group << 6 | (i + k < length ? SixBitsOf(text[i + k]) : 0);
        for (int k = 0; k < 3 && written < size; ++k)
            out[written++] = static_cast<unsigned char>(group >> (16 - 8 * k));
    }
    outLength = static_cast<int>(size);
}

int base64_decode_in_place(char* text)
{
    if (!text)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    int padding = 0;
    if (length >= 1 && text[length - 1] == '=')
        ++padding;
    if (length >= 2 && text[length - 2] == '=')
        ++padding;
    // Length and padding are taken before the loop, because decoding overwrites the characters
    // they come from.
    int size = static_cast<int>(static_cast<int64_t>(length) * 3 / 4) - padding;
    if (size < 0)
        size = 0;
    // Each group's four characters are read before its three bytes land, and
    // the bytes never overtake the characters: 3 * (i / 4) <= i.
    int written = 0;
    for (int i = 0; i < length && written < size; i += 4) {
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k)
            group = group << 6 | (i + k < length ? SixBitsOf(text[i + k]) : 0);
        for (int k = 0; k < 3 && written < size; ++k)
            text[written++] = static_cast<char>(group >> (16 - 8 * k));
    }
    text[written] = '\0';
    return written;
}

std::string base64_text(const char* text)
{
    if (!text)
        return std::string();
    // Must start null, since the encoder deletes whatever it finds here.
    char* out = nullptr;
    int length = 0;
    base64_encode(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), out, length);
    std::string encoded = out ? out : "";
    delete[] out;
    return encoded;
}

} // namespace lumora
