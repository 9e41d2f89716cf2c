#pragma once

// One participant of a room as the chat screen keeps it: the nick and its
// room presence code (1 available .. 5 left).

#include <string>

namespace lumora {

struct _KorvoChatRoomParticipant
{
    std::string name;
    int status = 0;
};

} // namespace lumora
