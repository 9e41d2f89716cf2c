#pragma once

// The chat's XMPP client: the library's client, except that room invitations
// are taken from the raw message, with the inviting player's name, and handed
// to the chat's own invitation handler before any session sees the message.
// It also reads a stream error's condition itself, which the library leaves
// unread for some well-formed errors.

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
    // The condition of the stream error that ended the stream.
    gloox::StreamError streamError() const;
    // The condition named by a stream error element; Undefined for none known.
    static gloox::StreamError ReadStreamError(const gloox::Tag* error);

private:
    MUCInvitationHandler* m_invitationHandler = nullptr;
    gloox::StreamError m_streamError = gloox::StreamErrorUndefined;
};

} // namespace lumora
