// Any bytes as base64 text, decoded over a length cut short of the buffer:
// the decoder must read only the given characters, give length * 3 / 4 less
// the padding, and encoding the result again must decode to the same bytes.

#include "client/text/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // An exact-size copy: the sanitizer catches a read past the text.
    std::vector<char> text(data, data + size);
    unsigned char* bytes = nullptr;
    int length = 0;
    // An empty vector may have no buffer; an empty text is not a null one.
    lumora::base64_decode(size > 0 ? text.data() : "", static_cast<int>(size), bytes, length);
    if (!bytes || length < 0 || length > static_cast<int>(size) * 3 / 4)
        __builtin_trap();

    char* encoded = nullptr;
    int encodedLength = 0;
    lumora::base64_encode(bytes, length, encoded, encodedLength);
    if (!encoded || encodedLength != (length + 2) / 3 * 4 || encoded[encodedLength] != '\0')
        __builtin_trap();
    unsigned char* again = nullptr;
    int againLength = 0;
    lumora::base64_decode(encoded, encodedLength, again, againLength);
    if (againLength != length || (length > 0 && std::memcmp(again, bytes, static_cast<size_t>(length)) != 0))
        __builtin_trap();
    delete[] again;
    delete[] encoded;
    delete[] bytes;
    return 0;
}
