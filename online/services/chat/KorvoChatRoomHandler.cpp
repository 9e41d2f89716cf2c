/*
 * Turns the library's room callbacks into calls on the facade, unpacking stanzas into plain values
 * on the way. It keeps no state but the facade pointer; rooms take their handler from the facade,
 * so the room pointer passed along tells which one an event belongs to. An invitation carries a
 * JID instead, as there need not be a room object for it.
 */
#include "services/chat/KorvoChatRoomHandler.h"

#include "services/chat/KorvoChat.h"

#include <gloox/delayeddelivery.h>
#include <gloox/message.h>

namespace lumora {

void KorvoChatRoomHandler::handleMUCInvitation(const JID& room, const JID& from, const std::string& reason,
                                               const std::string& body, const std::string& password, bool cont,
                                               const std::string& invitorName)
{
    m_chat->OnChatMUCInvitation(room, from, reason, body, password, cont, invitorName);
}

void KorvoChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
                                                        const gloox::MUCRoomParticipant participant,
                                                        const gloox::Presence& presence)
{
    // The struct is a copy, but the JIDs it points to stay the library's and last only for this
    // call.
    m_chat->OnChatMUCParticipantPresence(room, participant, presence.subtype());
}

void KorvoChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv)
{
    // The sender's nick is the resource of the room JID it came from; a
    // delayed delivery marks a message of the room's history.
    const gloox::DelayedDelivery* delay = msg.when();
    // A live message gives false and an empty stamp. One sent by the room itself has no resource,
    // so its nick is empty.
    m_chat->OnChatMUCMessage(room, msg.from().resource(), msg.body(), delay != nullptr,
                             delay ? delay->stamp() : std::string(), priv);
}

void KorvoChatRoomHandler::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
    m_chat->OnChatMUCError(room, error);
}

void KorvoChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const JID& invitee, const std::string& reason)
{
    m_chat->OnChatMUCInviteDecline(room, invitee, reason);
}

void KorvoChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation)
{
    m_chat->OnChatMUCConfigResult(room, success, operation);
}

} // namespace lumora
