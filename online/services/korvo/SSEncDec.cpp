/*
 * Converts between bytes and a text of 6-bit letters, both ways through a small bit buffer: new
 * bits enter above the pending ones and finished groups leave at the bottom. The string versions
 * wrap the byte versions and share their null results. A decoded string gives no length, so a zero
 * byte inside it reads as its end.
 */
#include "services/korvo/SSEncDec.h"

#include <cstring>

namespace lumora {

namespace {

const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

int letterValue(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return 26 + c - 'A';
    if (c >= '0' && c <= '9')
        return 52 + c - '0';
    if (c == '_')
        return 62;
    if (c == '-')
        return 63;
    return -1;
}

} // namespace

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int length)
{
    if (length < 0 || (!bytes && length > 0))
        return nullptr;
    // Rounds up: 1 byte gives (8 + 5) / 6 = 2 letters, 3 bytes give 29 / 6 = 4. The long long
    // keeps 8 * length from overflowing an int.
    const long long letters = (8LL * length + 5) / 6;
    char* out = new char[letters + 2]();
    unsigned bits = 0;
    int pending = 0;
    long long at = 0;
    for (int i = 0; i < length; ++i) {
        // At most 4 bits wait here, so a byte brings them to 12 at most. For "a", 97, the low six
        // bits are 33, "H", and the 1 left over becomes "b".
        bits |= static_cast<unsigned>(bytes[i]) << pending;
        pending += 8;
        while (pending >= 6) {
            out[at++] = ALPHABET[bits & 63];
            bits >>= 6;
            pending -= 6;
        }
    }
    // The last group is filled with zero bits at the top.
    if (pending > 0)
        out[at++] = ALPHABET[bits & 63];
    return out;
}

char* SSEncDec_String2Blob(const char* text)
{
    if (!text)
        return nullptr;
    return SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

unsigned char* SSEncDec_Blob2ByteArray(const char* blob, int* length)
{
    if (length)
        *length = 0;
    if (!blob)
        return nullptr;
    const size_t letters = std::strlen(blob);
    const size_t count = letters * 6 / 8;
    unsigned char* out = new unsigned char[count + 1]();
    unsigned bits = 0;
    int pending = 0;
    size_t at = 0;
    for (size_t i = 0; i < letters; ++i) {
        const int value = letterValue(blob[i]);
        if (value < 0) {
            delete[] out;
            return nullptr;
        }
        // Decoding "Hb" gives 33 | 1 << 6 = 97, one byte, with 4 zero bits left over.
        bits |= static_cast<unsigned>(value) << pending;
        pending += 6;
        if (pending >= 8) {
            out[at++] = static_cast<unsigned char>(bits & 0xff);
            bits >>= 8;
            pending -= 8;
        }
    }
    // Bits of a last incomplete byte are dropped.
    if (length)
        *length = static_cast<int>(at);
    return out;
}

char* SSEncDec_Blob2String(const char* blob)
{
    return reinterpret_cast<char*>(SSEncDec_Blob2ByteArray(blob, nullptr));
}

} // namespace lumora
