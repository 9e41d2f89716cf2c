#pragma once

// The chat's XMPP client: the library's client, except that room invitations
// are taken from the raw message, with the inviting player's name, and handed
// to the chat's own invitation handler before any session sees the message.
// It also reads a stream error's condition itself, which the library leaves
// unread for some well-formed errors, and lets the library read only a
// stream that keeps within ChatStreamGuard's bounds: past them it ends the
// stream, as the library ends one it cannot read.

#include "services/chat/ChatStreamGuard.h"
#include "services/chat/MUCInvitationHandler.h"

#include <gloox/client.h>

#include <string>

namespace lumora {

class LumoraClient : public gloox::Client
{
public:
    LumoraClient(const JID& jid, const std::string& password, int port);

    // Replaces the library's invitation handler, which gets no invitor name.
    void registerMUCInvitationHandler(MUCInvitationHandler* handler) { m_invitationHandler = handler; }
    void removeMUCInvitationHandler() { m_invitationHandler = nullptr; }

    void handleTag(gloox::Tag* tag) override;
    void handleConnect(const gloox::ConnectionBase* connection) override;
    void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
    // The condition of the stream error that ended the stream.
    gloox::StreamError streamError() const;
    // The condition named by a stream error element; Undefined for none known.
    static gloox::StreamError ReadStreamError(const gloox::Tag* error);

private:
    // Tells the server why, and closes the stream.
    void RefuseStream();

    MUCInvitationHandler* m_invitationHandler = nullptr;
    ChatStreamGuard m_inbound;
    gloox::StreamError m_streamError = gloox::StreamErrorUndefined;
};

} // namespace lumora
