#pragma once

// Why the player is not, or no longer, in a room. The room observer hears it
// once per room object (OnChatRoomLost); the room then counts as left.

#include <gloox/gloox.h>

namespace lumora {

enum RoomLoss
{
    // The join could not go out: no chat connection, or no address for it.
    ROOM_NOT_SENT = 1,
    // The room did not answer the join in time.
    ROOM_NO_ANSWER = 2,
    // Locked, members only, not allowed, or banned before.
    ROOM_CLOSED = 3,
    ROOM_PASSWORD = 4,
    ROOM_NICK_TAKEN = 5,
    ROOM_FULL = 6,
    // The rooms' service cannot be reached.
    ROOM_SERVICE_GONE = 7,
    // Any other refusal.
    ROOM_REFUSED = 8,
    ROOM_KICKED = 9,
    ROOM_BANNED = 10,
    // Destroyed, or its service shut down.
    ROOM_ENDED = 11
};

// The loss a refused join stands for.
RoomLoss RoomLossOfError(gloox::StanzaError error);
// The loss a presence of the player's own leaving tells of (the library's
// MUCUserFlag bits); 0 for a nick change, which is no loss.
int RoomLossOfRemoval(int flags);

} // namespace lumora
