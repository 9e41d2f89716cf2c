#pragma once

// A room invitation read from a received message stanza, as the server
// forwards it: x (muc#user) / invite from the invitor, and the inviting
// player's name in the message's own invitorName child.

#include "services/chat/XmppNames.h"

#include <string>

namespace lumora {

struct RoomInvitation
{
    JID room;
    JID from;
    std::string reason;
    std::string body;
    std::string password;
    bool cont = false;
    std::string invitorName;

    // True when the stanza is a message whose muc#user x holds an invite;
    // anything else (no x, an x without invite) is no invitation.
    static bool Read(const Tag* message, RoomInvitation& out);
};

} // namespace lumora
