#pragma once

// Service discovery results: the rooms of the conference service, reported
// one by one with their JID and name.

#include "services/chat/XmppNames.h"

#include <gloox/disco.h>

namespace lumora {

class KorvoChat;

class KorvoChatDiscoverHandler : public DiscoHandler
{
public:
    explicit KorvoChatDiscoverHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatDiscoverHandler() override {}

    void handleDiscoInfo(const JID&, const gloox::Disco::Info&, int) override {}
    void handleDiscoItems(const JID& from, const gloox::Disco::Items& items, int context) override;
    void handleDiscoError(const JID&, const gloox::Error*, int) override {}

    // Reads a discovery result: each child element of its first child (the
    // query), in order, by its "jid" and "name" attributes (empty when absent).
    void ReadDiscoItems(const Tag* result);

private:
    KorvoChat* m_chat;
};

} // namespace lumora
