#pragma once

// Receives room invitations with the inviting player's display name, read
// from the invitorName element beside the invitation (empty when absent).

#include "services/chat/XmppNames.h"

#include <string>

namespace lumora {

class MUCInvitationHandler
{
public:
    virtual ~MUCInvitationHandler() {}

    virtual void handleMUCInvitation(const JID& room, const JID& from, const std::string& reason,
                                     const std::string& body, const std::string& password, bool cont,
                                     const std::string& invitorName) = 0;
};

} // namespace lumora
