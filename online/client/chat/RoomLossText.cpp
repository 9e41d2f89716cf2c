/*
 * Turns a room loss code into the text the player reads. Message finds the string number through
 * StringOf, fetches it in the given language and, when the room sent a reason, repairs and
 * shortens that and puts it on a second line.
 */
#include "client/chat/RoomLossText.h"

#include "client/text/StringManager.h"

#include "services/chat/RoomLoss.h"
#include "services/korvo/Utf8Text.h"

#include <cstdio>
#include <cstring>

namespace RoomLossText {

namespace {

struct LossString
{
    int why;
    int string;
};
const LossString LOSS_STRINGS[] = {
    {lumora::ROOM_NOT_SENT, 180},     {lumora::ROOM_NO_ANSWER, 181}, {lumora::ROOM_CLOSED, 182},
    {lumora::ROOM_PASSWORD, 183},     {lumora::ROOM_NICK_TAKEN, 228}, {lumora::ROOM_FULL, 229},
    {lumora::ROOM_SERVICE_GONE, 230}, {lumora::ROOM_REFUSED, 180},   {lumora::ROOM_KICKED, 231},
    {lumora::ROOM_BANNED, 232},       {lumora::ROOM_ENDED, 234}};
const int FAILED_JOIN_STRING = 180;
const int REASON_STRING = 238;
// A room's reason is shown up to this many bytes; a longer one is cut
// between characters and ends in "..".
const int REASON_MAX = 160;

} // namespace

int StringOf(int why)
{
    for (const LossString& entry : LOSS_STRINGS)
        if (entry.why == why)
            return entry.string;
    // ROOM_NOT_SENT and ROOM_REFUSED give this same string, so those two and an unlisted code read
    // alike.
    return FAILED_JOIN_STRING;
}

std::string Message(int why, const char* reason, int language)
{
    std::string message = lumora::GetString(StringOf(why), language);
    if (!reason || !*reason)
        return message;
    // The repair comes before the cut, so that the search for a character boundary runs over
    // well-formed UTF-8.
    const std::string repaired = lumora::Utf8Repaired(reason, '?');
    const std::string shown = lumora::Utf8Shortened(repaired, REASON_MAX);
    char line[512];
    std::snprintf(line, sizeof line, lumora::GetString(REASON_STRING, language), shown.c_str());
    return message + "\n" + line;
}

} // namespace RoomLossText
