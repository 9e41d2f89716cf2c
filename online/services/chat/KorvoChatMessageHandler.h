#pragma once

// Reports the one-to-one messages of a session that have a body.

#include "services/chat/XmppNames.h"

namespace lumora {

class KorvoChat;

class KorvoChatMessageHandler : public MessageHandler
{
public:
    explicit KorvoChatMessageHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatMessageHandler() override {}

    void handleMessage(const gloox::Message& msg, MessageSession* session = nullptr) override;

private:
    KorvoChat* m_chat;
};

} // namespace lumora
