#include "services/chat/LumoraClient.h"

#include "services/chat/InvitorName.h"
#include "services/chat/RoomInvitation.h"

namespace lumora {

LumoraClient::LumoraClient(const JID& jid, const std::string& password, int port)
    : gloox::Client(jid, password, port)
{
    registerStanzaExtension(new InvitorName());
}

void LumoraClient::handleTag(gloox::Tag* tag)
{
    RoomInvitation invitation;
    if (m_invitationHandler && RoomInvitation::Read(tag, invitation)) {
        // An invitation ends here: no session or message handler sees it.
        m_invitationHandler->handleMUCInvitation(invitation.room, invitation.from, invitation.reason,
                                                 invitation.body, invitation.password, invitation.cont,
                                                 invitation.invitorName);
        return;
    }
    gloox::Client::handleTag(tag);
}

} // namespace lumora
