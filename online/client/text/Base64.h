#pragma once

// Base64 with the standard alphabet and "=" padding, no line breaks: message
// texts, avatars and icons travel in it between the service and the screens.

#include <string>

namespace lumora {

// A null input or a negative length frees `out`, leaves it null and gives
// length -1. Otherwise a block left in `out` is freed and replaced by the
// text, NUL-terminated (an empty one for length 0); `outLength` is its length
// without the NUL.
void base64_encode(const unsigned char* data, int length, char*& out, int& outLength);

// A NUL-terminated text encoded, as the service wants message texts; empty for null.
std::string base64_text(const char* text);

// A null input or a negative length frees `out`, leaves it null and gives -1.
// Otherwise a block left in `out` is freed and replaced by length * 3 / 4
// bytes less the "=" among the last two characters (an empty block for
// length 0), read without passing `length`. Characters outside the alphabet
// count as 0. The block is not NUL-terminated.
void base64_decode(const char* text, int length, unsigned char*& out, int& outLength);

// Decodes a NUL-terminated text over itself, as the message screens keep
// their subjects and bodies, and puts a NUL after the bytes. Never writes
// past the text's own NUL. Returns the byte count, 0 for null.
int base64_decode_in_place(char* text);

} // namespace lumora
