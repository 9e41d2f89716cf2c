#include "services/chat/KorvoChatDiscoverHandler.h"

#include "services/chat/KorvoChat.h"

namespace lumora {

void KorvoChatDiscoverHandler::handleDiscoItems(const JID&, const gloox::Disco::Items& items, int)
{
    // The library hands the query already parsed: put it back under a result.
    Tag result("iq");
    if (Tag* query = items.tag())
        result.addChild(query);
    ReadDiscoItems(&result);
}

void KorvoChatDiscoverHandler::ReadDiscoItems(const Tag* result)
{
    if (!result || result->children().empty())
        return;
    const Tag* query = result->children().front();
    for (const Tag* item : query->children())
        m_chat->OnChatMUCDiscover(item->findAttribute("jid"), item->findAttribute("name"));
}

} // namespace lumora
