/*
 * Works directly on the library room's protected parent, nick and joined state.
 */
#include "services/chat/MUCRoom.h"

#include "services/chat/InvitorName.h"
#include "services/chat/RoomInvite.h"

#include <gloox/clientbase.h>
#include <gloox/message.h>

namespace lumora {

MUCRoom::MUCRoom(gloox::ClientBase* parent, const JID& nick, MUCRoomHandler* roomHandler,
                 MUCRoomConfigHandler* configHandler)
    : gloox::MUCRoom(parent, nick, roomHandler, configHandler)
{
}

void MUCRoom::invite(const JID& invitee, const std::string& reason, bool cont, const std::string& invitorName)
{
    if (!m_parent || !m_joined)
        return;
    // Addressed to the room, not the invitee: the room passes the invitation on.
    gloox::Message message(gloox::Message::Normal, JID(m_nick.bare()));
    message.addExtension(new RoomInvite(invitee.bare(), reason, cont));
    if (!invitorName.empty())
        message.addExtension(new InvitorName(invitorName));
    m_parent->send(message);
}

// The message is ignored, as nothing is sent. Nothing here links the room again, so a later invite
// returns at its first check.
void MUCRoom::disconnectLeave(const std::string&)
{
    m_joined = false;
    m_parent = nullptr;
}

} // namespace lumora
