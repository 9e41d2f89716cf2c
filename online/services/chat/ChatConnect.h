#pragma once

// The TCP connection to the chat server, opened without holding the frame: a
// host that never answers (a dead or captive network) would otherwise keep a
// blocking connect, and the game with it, for the kernel's two minutes. The
// host's addresses are looked up off the frame (ChatLookup), and each is
// tried with a connect that does not wait. Every address gets its turn: one
// that fails gives way to the next at once, and one still silent after
// NEXT_ADDRESS_MS is joined by the next while it goes on trying, so that a
// first address that never answers (a dead IPv6 route, a server down) does
// not hide the ones behind it. The families take turns, the first family
// first. Poll looks without waiting; the first connection to stand wins and
// every other is closed, as is every socket not taken with the object.

#include "services/chat/ChatLookup.h"

#include <gloox/gloox.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

class ChatConnect
{
public:
    enum State
    {
        TRYING,
        CONNECTED,
        FAILED,
    };

    // On the client's clock.
    static constexpr uint32_t NEXT_ADDRESS_MS = 1000;

    ChatConnect(const std::string& host, int port);
    ~ChatConnect();
    ChatConnect(const ChatConnect&) = delete;
    ChatConnect& operator=(const ChatConnect&) = delete;

    State Poll();
    // The connected socket, still non-blocking (ChatConnection never waits
    // on it); the caller owns it.
    int TakeSocket();
    // Why it failed, as the library would have said: no address for the
    // name, or every address refused.
    gloox::ConnectionError Error() const { return m_error; }

    // The addresses in the order they are tried: the families take turns,
    // each in the order given, the first address's family first.
    static std::vector<ChatLookup::Address> TryingOrder(const std::vector<ChatLookup::Address>& addresses);

private:
    // Starts the next address that can be tried; false when none is left.
    bool StartNext();
    // Looks at every connection under way; true when one failed.
    bool CheckTrying();
    void Fail(gloox::ConnectionError error);
    void CloseTrying();
    void CloseAll();

    ChatLookup m_lookup;
    bool m_looked = false;
    std::vector<ChatLookup::Address> m_addresses;
    size_t m_next = 0;
    // Connections under way, in the order they started.
    std::vector<int> m_trying;
    uint32_t m_lastStart = 0;
    int m_socket = -1;
    State m_state = TRYING;
    gloox::ConnectionError m_error = gloox::ConnNoError;
};

} // namespace lumora
