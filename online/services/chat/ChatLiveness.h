#pragma once

// Whether the chat server still answers once the session stands. A server
// that stopped (frozen, or behind a network that now drops everything)
// refuses nothing: the blank keep-alive and the player's lines go out
// without an error, and would vanish for as long as it lasts. So the server
// is pinged (XEP-0199) a while after its last answer, and at once after a
// line the player sent or a room's join; a ping out while the server has
// said nothing for as long as it has to answer means the server is gone.
// Any byte it sends counts: a server that floods the stream is there, and
// the answer may wait behind the flood. Times are on the client's clock.

#include <gloox/eventhandler.h>

#include <cstdint>

namespace gloox {
class ClientBase;
}

namespace lumora {

class ChatLiveness : public gloox::EventHandler
{
public:
    // A ping goes out this long after the last one the server answered...
    static constexpr uint32_t PING_AFTER_MS = 15000;
    // ...and one out while the server says nothing for longer than this
    // means the server is gone.
    static constexpr uint32_t ANSWER_WITHIN_MS = 15000;

    // The session stood up at `now`.
    void Start(uint32_t now);
    void Stop() { m_running = false; }
    // A line or a join went out: the server is asked at the next chance,
    // unless a ping is out already, whose answer comes after it.
    void AskSoon() { m_asked = true; }
    // Bytes from the server arrived.
    void Heard(uint32_t now) { m_heardAt = now; }
    // Sends the ping that is due, if any.
    void Update(gloox::ClientBase* client, uint32_t now);
    bool Overdue(uint32_t now) const;

    void handleEvent(const gloox::Event& event) override;

private:
    bool m_running = false;
    bool m_out = false;
    bool m_asked = false;
    uint32_t m_sentAt = 0;
    uint32_t m_heardAt = 0;
    uint32_t m_lastAnswered = 0;
};

} // namespace lumora
