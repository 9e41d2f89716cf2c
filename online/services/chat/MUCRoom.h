#pragma once

// The library's room with two additions: an invitation that carries the
// inviting player's display name, and leaving without sending when the
// connection is gone.

#include "services/chat/XmppNames.h"

#include <gloox/mucroom.h>

#include <string>

namespace lumora {

class MUCRoom : public gloox::MUCRoom
{
public:
    MUCRoom(gloox::ClientBase* parent, const JID& nick, MUCRoomHandler* roomHandler,
            MUCRoomConfigHandler* configHandler);

    // Sends the invitation only while joined and linked to a client; the
    // name is written only when it is not empty.
    void invite(const JID& invitee, const std::string& reason, bool cont, const std::string& invitorName);
    // Leaves locally: not joined and no client any more, so that neither
    // this nor the destructor sends anything or touches the client.
    void disconnectLeave(const std::string& message);

    bool joined() const { return m_joined; }
    bool linked() const { return m_parent != nullptr; }
};

} // namespace lumora
