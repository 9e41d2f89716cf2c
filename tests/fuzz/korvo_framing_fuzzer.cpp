// Any bytes as the start of an HTTP reply: the header is split off only once
// it has ended, and a length is either read or refused.

#include "services/korvo/KorvoSocket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string reply(reinterpret_cast<const char*>(data), size);
    const std::string original = reply;
    long long total = -7;
    const int framed = lumora::KorvoSocket::FrameReply(reply, &total);
    if (framed == 0 && (reply != original || total != -7))
        std::abort();
    if (framed == 1 && (total < 0 || total > lumora::KorvoSocket::MAX_REPLY_BYTES))
        std::abort();
    return 0;
}
