#pragma once

// Receives every room event of the XMPP library and hands it to the facade,
// which reports it to the room observer.

#include "services/chat/MUCInvitationHandler.h"
#include "services/chat/XmppNames.h"

namespace lumora {

class KorvoChat;

class KorvoChatRoomHandler : public MUCInvitationHandler, public MUCRoomHandler, public MUCRoomConfigHandler
{
public:
    explicit KorvoChatRoomHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatRoomHandler() override {}

    // MUCInvitationHandler
    void handleMUCInvitation(const JID& room, const JID& from, const std::string& reason, const std::string& body,
                             const std::string& password, bool cont, const std::string& invitorName) override;

    // MUCRoomHandler
    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
    void handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) override {}
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}
    void handleMUCInviteDecline(gloox::MUCRoom* room, const JID& invitee, const std::string& reason) override;
    // Accepts a new room as an instant room with the service's defaults.
    bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }

    // MUCRoomConfigHandler
    void handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&, gloox::MUCOperation) override {}
    void handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&) override {}
    void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
    void handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&) override {}

private:
    KorvoChat* m_chat;
};

} // namespace lumora
