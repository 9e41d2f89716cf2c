#pragma once

// Message events of one-to-one sessions: received and dropped.

#include "services/chat/XmppNames.h"

namespace lumora {

class KorvoChat;

class KorvoChatEventHandler : public MessageEventHandler
{
public:
    explicit KorvoChatEventHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatEventHandler() override {}

    void handleMessageEvent(const JID&, gloox::MessageEventType) override {}
    KorvoChat* GetChat() const { return m_chat; }

private:
    KorvoChat* m_chat;
};

} // namespace lumora
