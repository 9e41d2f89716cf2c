#include "services/chat/RoomInvitation.h"

#include "services/chat/InvitorName.h"

#include <gloox/gloox.h>

namespace lumora {

namespace {

const Tag* firstChild(const Tag* parent, const char* name)
{
    for (const Tag* child : parent->children())
        if (child->name() == name)
            return child;
    return nullptr;
}

std::string textOf(const Tag* tag)
{
    return tag ? tag->cdata() : std::string();
}

// The body in the default language: the first one without a language of its own.
std::string defaultBody(const Tag* message)
{
    for (const Tag* child : message->children())
        if (child->name() == "body" && !child->hasAttribute("xml:lang"))
            return child->cdata();
    return std::string();
}

} // namespace

bool RoomInvitation::Read(const Tag* message, RoomInvitation& out)
{
    if (!message || message->name() != "message")
        return false;
    const Tag* x = nullptr;
    for (const Tag* child : message->children()) {
        if (child->name() == "x" && child->xmlns() == gloox::XMLNS_MUC_USER) {
            x = child;
            break;
        }
    }
    const Tag* invite = x ? firstChild(x, "invite") : nullptr;
    if (!invite)
        return false;
    out.room = JID(message->findAttribute("from"));
    out.from = JID(invite->findAttribute("from"));
    out.reason = textOf(firstChild(invite, "reason"));
    out.password = textOf(firstChild(x, "password"));
    out.cont = firstChild(invite, "continue") != nullptr;
    out.body = defaultBody(message);
    // Only a direct child of the message counts; one inside x is not read.
    out.invitorName = textOf(firstChild(message, InvitorName::ELEMENT));
    return true;
}

} // namespace lumora
