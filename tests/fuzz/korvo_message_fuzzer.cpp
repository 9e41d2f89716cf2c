// Any bytes as replies to the message component: counts and header lists
// take only what the reply holds.

#include "KorvoFuzz.h"

#include "services/korvo/KorvoMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lumora::KorvoMessage message;
    fuzz::feedReply(message, data, size, {74, 75, 76, 91, 92, 93});
    size_t sum = 0;
    for (int i = 0; i < message.getMsgListCount(); ++i) {
        sum += std::string(message.getMsgTitle(i)).size();
        sum += std::string(message.getMsgCreatedTime(i)).size();
    }
    return sum > 0 ? 0 : 0;
}
