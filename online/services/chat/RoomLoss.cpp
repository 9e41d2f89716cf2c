#include "services/chat/RoomLoss.h"

namespace lumora {

RoomLoss RoomLossOfError(gloox::StanzaError error)
{
    switch (error) {
    case gloox::StanzaErrorForbidden:
    case gloox::StanzaErrorRegistrationRequired:
    case gloox::StanzaErrorNotAllowed:
    // A room still locked by its maker, or moved away.
    case gloox::StanzaErrorItemNotFound:
    case gloox::StanzaErrorGone:
        return ROOM_CLOSED;
    case gloox::StanzaErrorNotAuthorized:
        return ROOM_PASSWORD;
    case gloox::StanzaErrorConflict:
        return ROOM_NICK_TAKEN;
    // What a room at its most occupants answers.
    case gloox::StanzaErrorServiceUnavailable:
        return ROOM_FULL;
    case gloox::StanzaErrorRemoteServerNotFound:
    case gloox::StanzaErrorRemoteServerTimeout:
        return ROOM_SERVICE_GONE;
    default:
        return ROOM_REFUSED;
    }
}

int RoomLossOfRemoval(int flags)
{
    if (flags & gloox::UserBanned)
        return ROOM_BANNED;
    if (flags & (gloox::UserKicked | gloox::UserAffiliationChanged))
        return ROOM_KICKED;
    if (flags & gloox::UserMembershipRequired)
        return ROOM_CLOSED;
    if (flags & gloox::UserNickChanged)
        return 0;
    // Destroyed, shut down, or gone without a word.
    return ROOM_ENDED;
}

} // namespace lumora
