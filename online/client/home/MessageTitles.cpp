/*
 * Walks the message list and replaces the matching titles with their decoded text; a second run
 * would take plain text for base64.
 */
#include "client/home/MessageTitles.h"

#include "client/text/Base64.h"

#include "services/korvo/KorvoMessage.h"

#include <cstring>
#include <string>

void MessageTitles::DecodeInPlace(lumora::KorvoMessage& message, int type)
{
    for (int i = 0; i < message.getMsgListCount(); ++i) {
        if (type != ALL_TYPES && message.getMsgType(i) != type)
            continue;
        const char* title = message.getMsgTitle(i);
        unsigned char* bytes = nullptr;
        int length = 0;
        lumora::base64_decode(title, static_cast<int>(std::strlen(title)), bytes, length);
        const char* text = reinterpret_cast<const char*>(bytes);
        // The decoded bytes need no terminator, since the search stops at their length. If nothing
        // was decoded the title becomes empty.
        const size_t size = bytes && length > 0 ? strnlen(text, static_cast<size_t>(length)) : 0;
        message.setMsgTitle(i, std::string(text ? text : "", size).c_str());
        delete[] bytes;
    }
}
