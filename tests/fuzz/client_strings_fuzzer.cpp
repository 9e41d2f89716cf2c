// Any bytes as a string table of the online client (a u16 length, that many
// bytes of offsets file, the rest the text block): every string must be a
// terminated text inside the block or "?".

#include "ClientFileFuzz.h"

#include "client/text/StringManager.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useClientFolder();
    size_t offsetsSize = size >= 2 ? (data[0] | data[1] << 8) : 0;
    const uint8_t* rest = data + (size >= 2 ? 2 : size);
    size_t restSize = size >= 2 ? size - 2 : 0;
    if (offsetsSize > restSize)
        offsetsSize = restSize;
    fuzz::writeClientFile("EN.off", rest, offsetsSize);
    fuzz::writeClientFile("EN.bin", rest + offsetsSize, restSize - offsetsSize);
    lumora::StringManager strings;
    strings.load(0);
    size_t total = 0;
    for (int id = -1; id <= lumora::StringManager::STRING_COUNT; ++id)
        total += std::strlen(strings.getString(id, 0));
    return total == static_cast<size_t>(-1);
}
