#include "services/chat/ChatConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lumora {

ChatConnect::ChatConnect(const std::string& host, int port)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &m_addresses) != 0) {
        m_addresses = nullptr;
        m_state = FAILED;
        m_error = gloox::ConnDnsError;
        return;
    }
    m_next = m_addresses;
    StartNext();
}

ChatConnect::~ChatConnect()
{
    CloseSocket();
    if (m_addresses)
        freeaddrinfo(m_addresses);
}

void ChatConnect::StartNext()
{
    CloseSocket();
    for (; m_next; m_next = m_next->ai_next) {
        m_socket = socket(m_next->ai_family, m_next->ai_socktype, m_next->ai_protocol);
        if (m_socket < 0)
            continue;
        fcntl(m_socket, F_SETFL, fcntl(m_socket, F_GETFL) | O_NONBLOCK);
        if (connect(m_socket, m_next->ai_addr, m_next->ai_addrlen) == 0 || errno == EINPROGRESS) {
            m_next = m_next->ai_next;
            return;
        }
        CloseSocket();
    }
    m_state = FAILED;
    m_error = gloox::ConnConnectionRefused;
}

ChatConnect::State ChatConnect::Poll()
{
    // A refusal on this machine is known at once, and so is the next address's.
    while (m_state == TRYING) {
        pollfd watched = {m_socket, POLLOUT, 0};
        if (poll(&watched, 1, 0) <= 0)
            return TRYING;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            m_state = CONNECTED;
        else
            StartNext();
    }
    return m_state;
}

int ChatConnect::TakeSocket()
{
    const int taken = m_state == CONNECTED ? m_socket : -1;
    if (taken >= 0) {
        fcntl(taken, F_SETFL, fcntl(taken, F_GETFL) & ~O_NONBLOCK);
        m_socket = -1;
    }
    return taken;
}

void ChatConnect::CloseSocket()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

} // namespace lumora
