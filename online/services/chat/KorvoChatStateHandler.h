#pragma once

// Chat states of one-to-one sessions: received and dropped.

#include "services/chat/XmppNames.h"

namespace lumora {

class KorvoChat;

class KorvoChatStateHandler : public ChatStateHandler
{
public:
    explicit KorvoChatStateHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatStateHandler() override {}

    void handleChatState(const JID&, gloox::ChatStateType) override {}
    KorvoChat* GetChat() const { return m_chat; }

private:
    KorvoChat* m_chat;
};

} // namespace lumora
