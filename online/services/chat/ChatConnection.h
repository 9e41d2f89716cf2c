#pragma once

// The chat's TCP connection as the library uses it, except that no write
// waits on the frame. A server that stops reading fills the kernel's
// buffers, and a blocking write would then hold the game until it reads
// again, if ever. So the socket stays non-blocking; what the kernel does
// not take at once waits in a queue of the connection's own, bounded, and
// goes on to the socket as it takes it, at each receive. A queue the socket
// has taken nothing of for as long as the server has to answer a ping
// (ChatLiveness), or one that would outgrow its bound, means a server that
// is gone: the facade ends the session as for one that stopped answering.
// A write that fails is reported at the next receive, not from inside the
// write: the library writes while it reports a stream's end, and would
// report the one loss twice.
// A receive reads what has arrived until the socket has no more, or the
// frame's share of bytes or time is read: a server that floods the stream
// then costs each frame a bounded part of it, and is still read at some
// megabytes a second, so that what follows the flood comes through.

#include <gloox/connectiontcpclient.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumora {

class ChatConnection : public gloox::ConnectionTCPClient
{
public:
    static const uint32_t DRAIN_WITHIN_MS;
    // Far more than a player types before a server that reads takes it.
    static constexpr size_t MAX_QUEUED_BYTES = 256 * 1024;
    // What one receive reads at most: READ_BYTES, and pieces of
    // READ_PIECE_BYTES until READ_WITHIN_MS have passed on the client's
    // clock, a quarter of the game's frame. The library takes some 0.1 ms
    // for a short stanza, so a piece is read in a millisecond or two, and a
    // flood of short lines goes in at some 2,000 lines a second; one of
    // long lines at 2 MB a second.
    static constexpr size_t READ_BYTES = 64 * 1024;
    static constexpr size_t READ_PIECE_BYTES = 1024;
    static constexpr uint32_t READ_WITHIN_MS = 8;

    ChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& log, const std::string& server,
                   int port);

    bool send(const std::string& data) override;
    // Writes on what waits, then reads what has arrived, waiting at most
    // `timeout` microseconds.
    gloox::ConnectionError recv(int timeout) override;
    void disconnect() override;
    void cleanup() override;
    gloox::ConnectionBase* newInstance() const override;

    size_t Queued() const { return m_queue.size(); }
    // The bytes the last receive read.
    size_t LastRead() const { return m_lastRead; }
    // The queue has not moved for too long, or could not take a write.
    bool Stuck(uint32_t now) const;

private:
    // Hands the socket what waits, as much as it takes now; false when the
    // connection failed.
    bool Flush();
    // Reads what has arrived and hands it on; the loss when the stream ended.
    gloox::ConnectionError Read(int timeout);
    gloox::ConnectionError Lost(gloox::ConnectionError error);

    std::string m_queue;
    // When the queue last moved: it filled from empty, or the socket took some.
    uint32_t m_movedAt = 0;
    bool m_overflowed = false;
    bool m_writeFailed = false;
    size_t m_lastRead = 0;
};

} // namespace lumora
