// Any bytes as the service configuration file: keys and values stay within
// their rooms.

#include "services/korvo/KorvoConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumora::KorvoConfig config;
    config.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const char* key : {"GGI", "KorvoURL", "KVPHPVerNo", "ChatServer", "ChatDomian", "ChatRoomDomian"}) {
        const char* value = config.Get(key);
        if (value && std::strlen(value) >= lumora::KorvoConfig::VALUE_ROOM)
            std::abort();
    }
    return 0;
}
