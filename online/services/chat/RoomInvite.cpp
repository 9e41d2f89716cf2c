/*
 * Builds the XML that carries one room invitation: the constructor copies its values, and tag()
 * turns them into a new element tree at each call.
 */
#include "services/chat/RoomInvite.h"

#include <gloox/gloox.h>
#include <gloox/tag.h>

namespace lumora {

RoomInvite::RoomInvite(const std::string& invitee, const std::string& reason, bool cont)
    : gloox::StanzaExtension(EXTENSION_TYPE), m_invitee(invitee), m_reason(reason), m_continue(cont)
{
}

const std::string& RoomInvite::filterString() const
{
    static const std::string filter = "/message/x[@xmlns='" + gloox::XMLNS_MUC_USER + "']/invite";
    return filter;
}

gloox::Tag* RoomInvite::tag() const
{
    gloox::Tag* x = new gloox::Tag("x", gloox::XMLNS, gloox::XMLNS_MUC_USER);
    // A child built with its parent belongs to that parent, so deleting x frees the whole tree.
    gloox::Tag* invite = new gloox::Tag(x, "invite", "to", m_invitee);
    if (!m_reason.empty())
        new gloox::Tag(invite, "reason", m_reason);
    if (m_continue)
        new gloox::Tag(invite, "continue");
    return x;
}

} // namespace lumora
