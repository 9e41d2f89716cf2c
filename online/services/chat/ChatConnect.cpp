/*
 * Opens a TCP connection in steps, each taken by a call of Poll that does not wait. The lookup has
 * to finish first; its addresses are then put in order, StartNext begins connections, and
 * CheckTrying sorts those under way into won, failed and still waiting. The state leaves TRYING
 * once, for CONNECTED or FAILED, and stays there. The sockets belong to this object until
 * TakeSocket hands over the winner.
 */
#include "services/chat/ChatConnect.h"

#include "services/korvo/KVApi.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lumora {

ChatConnect::ChatConnect(const std::string& host, int port) : m_lookup(host, port)
{
}

ChatConnect::~ChatConnect()
{
    CloseAll();
}

std::vector<ChatLookup::Address> ChatConnect::TryingOrder(const std::vector<ChatLookup::Address>& addresses)
{
    if (addresses.empty())
        return {};
    std::vector<ChatLookup::Address> first, other;
    for (const ChatLookup::Address& address : addresses)
        (address.address.ss_family == addresses.front().address.ss_family ? first : other).push_back(address);
    std::vector<ChatLookup::Address> order;
    // Addresses 6a, 6b, 6c, 4a are tried as 6a, 4a, 6b, 6c: when one family runs out the other
    // goes on alone.
    for (size_t i = 0; i < first.size() || i < other.size(); ++i) {
        if (i < first.size())
            order.push_back(first[i]);
        if (i < other.size())
            order.push_back(other[i]);
    }
    return order;
}

ChatConnect::State ChatConnect::Poll()
{
    if (m_state != TRYING)
        return m_state;
    if (!m_looked) {
        if (!m_lookup.Done())
            return m_state;
        m_looked = true;
        m_addresses = TryingOrder(m_lookup.Addresses());
        if (m_addresses.empty()) {
            Fail(gloox::ConnDnsError);
            return m_state;
        }
        StartNext();
    }
    // A refusal on this machine is known at once, and so is the next
    // address's: each round starts one more address or ends the look.
    for (;;) {
        const bool failed = CheckTrying();
        if (m_state != TRYING)
            return m_state;
        // The unsigned difference stays right when the clock wraps: from 4294967000 to 704 it is
        // 1000, which is due.
        const bool due = static_cast<uint32_t>(KV_API_GET_TIME() - m_lastStart) >= NEXT_ADDRESS_MS;
        // Each further round has used up at least one address, so the loop ends. With none left,
        // the connections under way are kept and the state stays TRYING until they settle.
        if ((failed || due || m_trying.empty()) && StartNext())
            continue;
        if (m_trying.empty())
            Fail(gloox::ConnConnectionRefused);
        return m_state;
    }
}

bool ChatConnect::StartNext()
{
    while (m_next < m_addresses.size()) {
        const ChatLookup::Address& address = m_addresses[m_next++];
        const int fd = socket(address.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 ||
            errno == EINPROGRESS) {
            m_trying.push_back(fd);
            m_lastStart = KV_API_GET_TIME();
            return true;
        }
        close(fd);
    }
    return false;
}

bool ChatConnect::CheckTrying()
{
    if (m_trying.empty())
        return false;
    std::vector<pollfd> watched;
    for (const int fd : m_trying)
        watched.push_back({fd, POLLOUT, 0});
    if (poll(watched.data(), watched.size(), 0) <= 0)
        return false;
    // The earliest address that stands wins; those that failed are closed.
    std::vector<int> still;
    bool failed = false;
    for (const pollfd& entry : watched) {
        if (!entry.revents || m_socket >= 0) {
            still.push_back(entry.fd);
            continue;
        }
        int error = 0;
        socklen_t size = sizeof error;
        // A refused connection can poll as writable too, so SO_ERROR has to confirm the success.
        if (getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 &&
            (entry.revents & POLLOUT)) {
            m_socket = entry.fd;
            continue;
        }
        close(entry.fd);
        failed = true;
    }
    // The winner and the closed sockets have to be off the list before CloseTrying closes all that
    // is on it.
    m_trying = still;
    if (m_socket >= 0) {
        CloseTrying();
        m_state = CONNECTED;
    }
    return failed;
}

int ChatConnect::TakeSocket()
{
    const int taken = m_state == CONNECTED ? m_socket : -1;
    // Forgetting the socket keeps the destructor from closing it; a second call returns -1.
    if (taken >= 0)
        m_socket = -1;
    return taken;
}

void ChatConnect::Fail(gloox::ConnectionError error)
{
    CloseAll();
    m_state = FAILED;
    m_error = error;
}

void ChatConnect::CloseTrying()
{
    for (const int fd : m_trying)
        close(fd);
    m_trying.clear();
}

void ChatConnect::CloseAll()
{
    CloseTrying();
    if (m_socket >= 0)
        close(m_socket);
    // Lets the destructor run this again after Fail without closing a descriptor number that may
    // be in use again.
    m_socket = -1;
}

} // namespace lumora
