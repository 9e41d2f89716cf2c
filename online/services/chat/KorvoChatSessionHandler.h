#pragma once

// Keeps one record per remote user (keyed by the bare JID) for the sessions
// other users open, and reports a user's first session.

#include "services/chat/KorvoChatSession.h"
#include "services/chat/XmppNames.h"

#include <map>
#include <string>

namespace lumora {

class KorvoChat;

class KorvoChatSessionHandler : public MessageSessionHandler
{
public:
    explicit KorvoChatSessionHandler(KorvoChat* chat) : m_chat(chat) {}
    ~KorvoChatSessionHandler() override;
    KorvoChatSessionHandler(const KorvoChatSessionHandler&) = delete;
    KorvoChatSessionHandler& operator=(const KorvoChatSessionHandler&) = delete;

    void handleMessageSession(MessageSession* session) override;
    // Sends a one-to-one message, opening a session to the user when none is kept.
    void SendChatMessage(const char* bareJid, const char* text);

    int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }
    const KorvoChatSession* FindSession(const std::string& bareJid) const;

private:
    void SetUp(KorvoChatSession& record, MessageSession* session);
    void Release(KorvoChatSession& record);

    KorvoChat* m_chat;
    std::map<std::string, KorvoChatSession> m_sessions;
};

} // namespace lumora
