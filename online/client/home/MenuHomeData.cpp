/*
 * Stateless helpers that turn the player's counts and reputation into the texts, frames and fonts
 * the menu draws.
 */
#include "client/home/MenuHomeData.h"

#include "services/korvo/KorvoMessage.h"

#include <climits>
#include <cstdio>

namespace {

// The message kinds, in the order the service lists them.
const int MESSAGE_TYPES[] = {2, 1, 4, 8, 16, 32};
const int UNREAD_COLUMN = 1;

} // namespace

int MenuHomeData::NewMessageCount(const lumora::KorvoMessage& message)
{
    // Summed in a wider type, so six large counts cannot overflow before the limit is applied.
    long long sum = 0;
    for (int type : MESSAGE_TYPES) {
        const int count = message.getMsgCount(type, UNREAD_COLUMN);
        if (count > 0)
            sum += count;
    }
    return sum < INT_MAX ? static_cast<int>(sum) : INT_MAX;
}

std::string MenuHomeData::NewMessagesText(int count, const char* format, const char* many)
{
    if (count >= INT_MAX)
        return many ? many : "";
    char text[512];
    // The format must take no argument but the one int; text beyond 511 characters is cut.
    std::snprintf(text, sizeof text, format ? format : "", count);
    return text;
}

int MenuHomeData::StarFrame(int i, double reputation)
{
    // A reputation of 3.5 lights stars 0 to 3, so a fraction lights a whole star.
    return i < reputation ? STAR_FRAME : EMPTY_STAR_FRAME;
}

int MenuHomeData::CountFont(int count)
{
    return count >= 100 ? WIDE_COUNT_FONT : COUNT_FONT;
}

std::string MenuHomeData::VoteText(int count, const char* one, const char* several)
{
    char text[256];
    std::snprintf(text, sizeof text, "%d %s", count, count == 1 ? (one ? one : "") : (several ? several : ""));
    return text;
}
