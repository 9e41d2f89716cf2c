#pragma once

// The TCP connection to the chat server, opened without holding the frame: a
// host that never answers (a dead or captive network) would otherwise keep a
// blocking connect, and the game with it, for the kernel's two minutes. The
// host is resolved as the XMPP library resolves it (every address of the
// name, in order; at once for "localhost" and numbers), and each address is
// tried with a connect that does not wait. Poll looks without waiting; an
// address that refuses gives way to the next. A socket not taken is closed
// with the object.

#include <gloox/gloox.h>

#include <string>

struct addrinfo;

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

    ChatConnect(const std::string& host, int port);
    ~ChatConnect();
    ChatConnect(const ChatConnect&) = delete;
    ChatConnect& operator=(const ChatConnect&) = delete;

    State Poll();
    // The connected socket, blocking again as the library uses it; the
    // caller owns it.
    int TakeSocket();
    // Why it failed, as the library would have said: no address for the
    // name, or every address refused.
    gloox::ConnectionError Error() const { return m_error; }

private:
    void StartNext();
    void CloseSocket();

    addrinfo* m_addresses = nullptr;
    const addrinfo* m_next = nullptr;
    int m_socket = -1;
    State m_state = TRYING;
    gloox::ConnectionError m_error = gloox::ConnNoError;
};

} // namespace lumora
