// Any bytes as the inbox headers' reply, then every title of the encoded
// kind decoded where it stands: the decoded titles are never longer than
// three quarters of what arrived.

#include "KorvoFuzz.h"

#include "client/home/MessageTitles.h"

#include "services/korvo/KorvoMessage.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lumora::KorvoMessage message;
    fuzz::feedReply(message, data, size, {75});
    std::vector<size_t> before;
    for (int i = 0; i < message.getMsgListCount(); ++i)
        before.push_back(std::string(message.getMsgTitle(i)).size());
    MessageTitles::DecodeInPlace(message);
    for (int i = 0; i < message.getMsgListCount(); ++i) {
        const size_t now = std::string(message.getMsgTitle(i)).size();
        if (message.getMsgType(i) == MessageTitles::ENCODED_TYPE ? now > before[i] * 3 / 4 + 1 : now != before[i])
            __builtin_trap();
    }
    return 0;
}
