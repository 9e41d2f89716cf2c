// Any bytes as a base64 subject or body decoded where it stands: nothing may
// be written past the text's own NUL, and the bytes must be those the
// copying decoder gives.

#include "client/text/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // the client's texts end at their first zero
    // Exactly the text and its NUL: the sanitizer catches a byte past them.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const int written = lumora::base64_decode_in_place(buffer.data());
    if (written < 0 || static_cast<size_t>(written) > text.size() || buffer[static_cast<size_t>(written)] != '\0')
        __builtin_trap();

    unsigned char* copied = nullptr;
    int length = 0;
    lumora::base64_decode(text.c_str(), static_cast<int>(text.size()), copied, length);
    if (length != written || (written > 0 && std::memcmp(copied, buffer.data(), static_cast<size_t>(written)) != 0))
        __builtin_trap();
    delete[] copied;
    return 0;
}
