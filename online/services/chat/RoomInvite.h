#pragma once

// The room's user element carrying one invitation, as sent to the room:
// x (muc#user) / invite to the invitee, with a reason only when there is one
// and an empty continue element only for a continued chat. Sent only; the
// library's own element always writes a reason, even an empty one.

#include <gloox/stanzaextension.h>

#include <string>

namespace lumora {

class RoomInvite : public gloox::StanzaExtension
{
public:
    static constexpr int EXTENSION_TYPE = gloox::ExtUser + 2;

    RoomInvite(const std::string& invitee, const std::string& reason, bool cont);

    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag*) const override { return nullptr; }
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override { return new RoomInvite(m_invitee, m_reason, m_continue); }

private:
    std::string m_invitee;
    std::string m_reason;
    bool m_continue;
};

} // namespace lumora
