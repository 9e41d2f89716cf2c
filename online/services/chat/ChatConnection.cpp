/*
 * Sends and receives on a gloox TCP connection without letting a slow server hold up a write. What
 * the socket does not take at once is queued by send, and recv flushes that queue before it reads.
 * A write error is only marked when it happens; recv reports it to the handler after reading what
 * had arrived. Stuck tells of a queue that overflowed or stopped moving, and cleanup clears those
 * marks for the next connection.
 */
#include "services/chat/ChatConnection.h"

#include "services/chat/ChatLiveness.h"
#include "services/korvo/KVApi.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace lumora {

const uint32_t ChatConnection::DRAIN_WITHIN_MS = ChatLiveness::ANSWER_WITHIN_MS;

ChatConnection::ChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log,
                               const std::string& server, int port)
    : gloox::ConnectionTCPClient(handler, log, server, port)
{
}

// Without this override a clone would be a plain ConnectionTCPClient, which has no queue.
gloox::ConnectionBase* ChatConnection::newInstance() const
{
    return new ChatConnection(m_handler, m_logInstance, m_server, m_port);
}

bool ChatConnection::send(const std::string& data)
{
    if (data.empty() || m_socket < 0 || m_writeFailed)
        return false;
    m_totalBytesOut += static_cast<long>(data.size());
    size_t written = 0;
    // Nothing overtakes what waits.
    while (m_queue.empty() && written < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(m_socket, data.data() + written, data.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            m_writeFailed = true;
            return false;
        }
    }
    if (written == data.size())
        return true;
    if (m_overflowed || m_queue.size() + (data.size() - written) > MAX_QUEUED_BYTES) {
        m_overflowed = true;
        return false;
    }
    // The time runs from when bytes begin to wait and not from each append, or steady sending
    // would hide a queue that never moves.
    if (m_queue.empty())
        m_movedAt = KV_API_GET_TIME();
    // If the socket took 600 of 1000 bytes, 400 are queued here, and a following send of 50 is
    // queued behind them without trying the socket.
    m_queue.append(data, written, std::string::npos);
    return true;
}

// False means the write failed; a full socket gives true with bytes still queued.
bool ChatConnection::Flush()
{
    while (!m_queue.empty()) {
        const ssize_t n = ::send(m_socket, m_queue.data(), m_queue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_queue.erase(0, static_cast<size_t>(n));
            m_movedAt = KV_API_GET_TIME();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else {
            return false;
        }
    }
    return true;
}

bool ChatConnection::Stuck(uint32_t now) const
{
    return m_overflowed || (!m_queue.empty() && static_cast<uint32_t>(now - m_movedAt) > DRAIN_WITHIN_MS);
}

gloox::ConnectionError ChatConnection::recv(int timeout)
{
    m_lastRead = 0;
    if (m_cancel || m_socket < 0)
        return gloox::ConnNotConnected;
    if (!Flush())
        m_writeFailed = true;
    // What the server said before the failure is read first: it may say why.
    const gloox::ConnectionError read = Read(timeout);
    if (read != gloox::ConnNoError)
        return read;
    // The flags are looked at again because handling what was read may have cancelled or closed
    // the connection.
    if (m_writeFailed && !m_cancel && m_socket >= 0)
        return Lost(gloox::ConnIoError);
    return gloox::ConnNoError;
}

gloox::ConnectionError ChatConnection::Read(int timeout)
{
    // The wait is in whole milliseconds: 1500 microseconds become 1, and 999 become 0, which does
    // not wait.
    pollfd watched = {m_socket, POLLIN, 0};
    // The library's time-out is in microseconds; a negative one waits on.
    if (poll(&watched, 1, timeout < 0 ? -1 : timeout / 1000) <= 0)
        return gloox::ConnNoError;
    const uint32_t start = KV_API_GET_TIME();
    // Bounded by bytes and by time so that a steady stream from the server cannot hold the caller;
    // the rest stays in the socket for the next recv.
    while (m_lastRead < READ_BYTES) {
        const size_t piece = std::min({static_cast<size_t>(m_bufsize), READ_PIECE_BYTES, READ_BYTES - m_lastRead});
        const ssize_t size = ::recv(m_socket, m_buf, piece, MSG_DONTWAIT);
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return gloox::ConnNoError;
        // The end is read again by the next receive: what was read before
        // it is handled first, as is a write that failed.
        if (size <= 0 && m_lastRead > 0)
            return gloox::ConnNoError;
        if (size <= 0)
            return Lost(size == 0 ? gloox::ConnStreamClosed : gloox::ConnIoError);
        m_totalBytesIn += size;
        m_lastRead += static_cast<size_t>(size);
        if (m_handler)
            m_handler->handleReceivedData(this, std::string(m_buf, static_cast<size_t>(size)));
        // What was read may have ended the stream.
        if (m_cancel || m_socket < 0 || m_state == gloox::StateDisconnected)
            return gloox::ConnNoError;
        if (static_cast<uint32_t>(KV_API_GET_TIME() - start) >= READ_WITHIN_MS)
            break;
    }
    return gloox::ConnNoError;
}

// Tells the handler and passes the error back; the socket is not closed here.
gloox::ConnectionError ChatConnection::Lost(gloox::ConnectionError error)
{
    if (m_handler)
        m_handler->handleDisconnect(this, error);
    return error;
}

void ChatConnection::disconnect()
{
    // What waits, the stream's closing included, goes only as far as the
    // socket takes it now.
    if (m_socket >= 0)
        Flush();
    // Emptied so that no bytes of this stream go out on a later connection.
    m_queue.clear();
    gloox::ConnectionTCPClient::disconnect();
}

void ChatConnection::cleanup()
{
    m_queue.clear();
    m_overflowed = false;
    m_writeFailed = false;
    gloox::ConnectionTCPClient::cleanup();
}

} // namespace lumora
