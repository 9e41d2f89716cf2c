#include "services/chat/ChatLiveness.h"

#include <gloox/clientbase.h>
#include <gloox/event.h>
#include <gloox/jid.h>

#include <algorithm>

namespace lumora {

void ChatLiveness::Start(uint32_t now)
{
    m_running = true;
    m_out = false;
    m_asked = false;
    m_heardAt = now;
    m_lastAnswered = now;
}

void ChatLiveness::Update(gloox::ClientBase* client, uint32_t now)
{
    if (!m_running || m_out || !client)
        return;
    if (!m_asked && static_cast<uint32_t>(now - m_lastAnswered) < PING_AFTER_MS)
        return;
    // The server itself answers for its domain.
    client->xmppPing(gloox::JID(client->jid().server()), this);
    m_out = true;
    m_asked = false;
    m_sentAt = now;
}

bool ChatLiveness::Overdue(uint32_t now) const
{
    // Bytes heard before the ping went out say nothing of its answer.
    const uint32_t silentFor = std::min(static_cast<uint32_t>(now - m_sentAt), static_cast<uint32_t>(now - m_heardAt));
    return m_running && m_out && silentFor > ANSWER_WITHIN_MS;
}

void ChatLiveness::handleEvent(const gloox::Event& event)
{
    // An error is an answer too: the server is there to give it.
    if (event.eventType() != gloox::Event::PingPong && event.eventType() != gloox::Event::PingError)
        return;
    m_out = false;
    m_lastAnswered = m_sentAt;
}

} // namespace lumora
