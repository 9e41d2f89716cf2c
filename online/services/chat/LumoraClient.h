#pragma once

// The chat's XMPP client: the library's client, except that room invitations
// are taken from the raw message, with the inviting player's name, and handed
// to the chat's own invitation handler before any session sees the message.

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

private:
    MUCInvitationHandler* m_invitationHandler = nullptr;
};

} // namespace lumora
