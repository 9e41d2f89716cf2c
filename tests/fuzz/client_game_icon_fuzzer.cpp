// Any bytes as a game-icon reply, with a claimed length that may run past
// them: the picture is read only inside the reply, and what decodes is no
// longer than its base64 text allows.

#include "client/text/GameIconReply.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    // The first byte stretches the claimed length past the text's end.
    const int extra = data[0] % 4 == 0 ? data[0] : 0;
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    const int length = static_cast<int>(size - 1) + extra;
    unsigned char* bytes = nullptr;
    int decoded = -1;
    const bool read = lumora::ReadGameIconReply(text.data(), length, bytes, decoded);
    if (read != (bytes != nullptr) || (read && (decoded <= 0 || decoded > static_cast<int>(size) * 3 / 4)))
        __builtin_trap();
    if (!read && decoded != 0)
        __builtin_trap();
    delete[] bytes;
    return 0;
}
