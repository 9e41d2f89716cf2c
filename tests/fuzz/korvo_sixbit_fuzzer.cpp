// Any bytes through the 6-bit transport encoding and back: the lengths are
// ceil(8n/6) and floor(6n/8), and decoding gives the bytes back. Any bytes as
// letters to decode: foreign letters are refused, never read past.

#include "services/korvo/SSEncDec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::unique_ptr<char[]> blob(lumora::SSEncDec_ByteArray2Blob(data, static_cast<int>(size)));
    if (!blob || std::strlen(blob.get()) != (8 * size + 5) / 6)
        std::abort();
    int length = -1;
    std::unique_ptr<unsigned char[]> back(lumora::SSEncDec_Blob2ByteArray(blob.get(), &length));
    if (!back || length != static_cast<int>(size) || (size && std::memcmp(back.get(), data, size) != 0))
        std::abort();

    const std::string letters(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<unsigned char[]> decoded(lumora::SSEncDec_Blob2ByteArray(letters.c_str(), &length));
    if (decoded && length != static_cast<int>(std::strlen(letters.c_str()) * 6 / 8))
        std::abort();
    return 0;
}
