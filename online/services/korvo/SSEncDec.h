#pragma once

// The player service's transport encoding: bytes read as one bit stream,
// least significant bit first, cut into 6-bit letters of a-z A-Z 0-9 _ -.
// No padding and no key. Results are new zero-filled buffers freed with delete[].

namespace lumora {

// ceil(8n/6) letters for a text of n bytes.
char* SSEncDec_String2Blob(const char* text);
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int length);
// floor(6n/8) bytes for n letters, then a terminator; a letter outside the
// alphabet gives null. `length` receives the byte count when not null.
char* SSEncDec_Blob2String(const char* blob);
unsigned char* SSEncDec_Blob2ByteArray(const char* blob, int* length);

} // namespace lumora
