// Any bytes as a terms reply: the text is a new copy of field 1 and the
// version ends inside its room.

#include "client/session/LoginChain.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    char* text = nullptr;
    char version[LoginChain::GCT_ROOM];
    std::memset(version, 'x', sizeof version);
    LoginChain::ReadTerms(reply.c_str(), text, version, sizeof version);
    if (!text || !std::memchr(version, '\0', sizeof version) || std::strlen(text) > size)
        __builtin_trap();
    // A second reply replaces the first text.
    LoginChain::ReadTerms(reply.c_str(), text, version, sizeof version);
    delete[] text;
    return 0;
}
