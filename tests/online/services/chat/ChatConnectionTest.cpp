// The chat's connection writing to a peer that stops taking what it writes:
// nothing waits, what waits goes on in order as the peer takes it, a queue
// that stops moving or would outgrow its bound is found stuck on the
// client's clock, and a write that fails is reported once, at the next
// receive, after what the peer said before. A receive reads its share of
// what the peer sent.

#include "online/services/CallWatchdog.h"
#include "online/services/KorvoClock.h"

#include "services/chat/ChatConnection.h"

#include <gloox/connectiondatahandler.h>
#include <gloox/logsink.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using lumora::ChatConnection;

// What the connection hands on, as the library's client takes it: a loss
// closes the connection.
struct Handed : gloox::ConnectionDataHandler
{
    std::string received;
    std::vector<gloox::ConnectionError> lost;

    void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override { received += data; }
    void handleConnect(const gloox::ConnectionBase*) override {}
    void handleDisconnect(const gloox::ConnectionBase* connection, gloox::ConnectionError error) override
    {
        lost.push_back(error);
        const_cast<gloox::ConnectionBase*>(connection)->cleanup();
    }
};

// A connection on one end of a socket pair whose kernel buffers are small;
// the test is the peer on the other end.
class ChatConnectionPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        const int small = 4096;
        setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        connection.setSocket(ends[0]);
        peer = ends[1];
    }
    void TearDown() override { close(peer); }

    // Numbered pieces, so that order shows.
    static std::string piece(int number)
    {
        char head[16];
        std::snprintf(head, sizeof head, "<%05d>", number);
        return head + std::string(1000, 'a');
    }
    // Writes pieces until the kernel's buffers are full and many wait in the
    // queue; no write may take long.
    std::string fill()
    {
        std::string written;
        test::CallWatchdog watchdog(1000);
        for (int n = 0; connection.Queued() < QUEUED && n < 10000; ++n) {
            const std::string text = piece(n);
            bool sent = false;
            EXPECT_LT(watchdog.run([&] { sent = connection.send(text); }), 1000) << "a write waited";
            EXPECT_TRUE(sent);
            written += text;
        }
        EXPECT_GE(connection.Queued(), QUEUED) << "the kernel took everything";
        return written;
    }
    // Reads what the peer has been sent so far, or as much as it reads at once.
    std::string take(bool all = true)
    {
        std::string got;
        char buffer[4096];
        ssize_t n;
        while ((n = recv(peer, buffer, sizeof buffer, 0)) > 0 && all)
            got.append(buffer, static_cast<size_t>(n));
        if (!all && n > 0)
            got.append(buffer, static_cast<size_t>(n));
        return got;
    }

    // Far more than the kernel's buffers hold.
    static constexpr size_t QUEUED = 64 * 1024;

    test::KorvoClock clock{1000};
    gloox::LogSink log;
    Handed handed;
    ChatConnection connection{&handed, log, "127.0.0.1", 5222};
    int peer = -1;
};

TEST_F(ChatConnectionPeer, WhatThePeerDoesNotTakeWaitsAndGoesOnInOrderAsItIsTaken)
{
    std::string written = fill();
    // Written after the queue, never before it.
    written += piece(99999);
    EXPECT_TRUE(connection.send(piece(99999)));
    std::string got;
    for (int round = 0; round < 10000 && got.size() < written.size(); ++round) {
        got += take();
        EXPECT_EQ(connection.recv(0), gloox::ConnNoError);
    }
    EXPECT_EQ(connection.Queued(), 0u);
    EXPECT_TRUE(got == written) << "what arrived differs from what was written, " << got.size() << " of "
                                << written.size() << " bytes";
    EXPECT_TRUE(handed.lost.empty());
    EXPECT_FALSE(connection.Stuck(clock.now()));
}

TEST_F(ChatConnectionPeer, AQueueThatStopsMovingOrWouldOutgrowItsBoundIsStuck)
{
    fill();
    const uint32_t filled = clock.now();
    clock.set(filled + ChatConnection::DRAIN_WITHIN_MS);
    EXPECT_FALSE(connection.Stuck(clock.now())) << "not before its time";
    EXPECT_EQ(connection.recv(0), gloox::ConnNoError);
    clock.advance(1);
    EXPECT_TRUE(connection.Stuck(clock.now()));

    // The peer takes some: the queue moved, and has its time again.
    take(false);
    EXPECT_EQ(connection.recv(0), gloox::ConnNoError);
    ASSERT_GT(connection.Queued(), 0u) << "the queue is still there";
    const uint32_t moved = clock.now();
    clock.set(moved + ChatConnection::DRAIN_WITHIN_MS);
    EXPECT_FALSE(connection.Stuck(clock.now()));

    // A write that would outgrow the bound is refused, and so is every one
    // after it: the queue is stuck at once.
    EXPECT_FALSE(connection.send(std::string(ChatConnection::MAX_QUEUED_BYTES, 'b')));
    EXPECT_TRUE(connection.Stuck(moved));
    EXPECT_FALSE(connection.send("<c/>"));
    EXPECT_LE(connection.Queued(), ChatConnection::MAX_QUEUED_BYTES);
    EXPECT_TRUE(handed.lost.empty()) << "the facade ends the session, not the connection";
}

// A receive reads what waits up to its share: a flood costs each frame a
// bounded part of it, and is not read a buffer a frame; what waits under
// the share is read whole.
TEST_F(ChatConnectionPeer, AReceiveReadsWhatWaitsUpToItsShare)
{
    const int roomy = 1 << 20;
    setsockopt(peer, SOL_SOCKET, SO_SNDBUF, &roomy, sizeof roomy);
    const size_t share = ChatConnection::READ_BYTES;
    std::string sent;
    for (int n = 0; sent.size() < 2 * share + 100; ++n)
        sent += piece(n);
    ASSERT_EQ(::send(peer, sent.data(), sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(sent.size()));
    for (size_t read : {share, share, sent.size() - 2 * share, size_t(0)}) {
        EXPECT_EQ(connection.recv(0), gloox::ConnNoError);
        EXPECT_EQ(connection.LastRead(), read);
    }
    EXPECT_TRUE(handed.received == sent) << handed.received.size() << " of " << sent.size() << " bytes, or not in order";
    EXPECT_TRUE(handed.lost.empty());
}

TEST_F(ChatConnectionPeer, AFailedWriteIsReportedOnceAtTheNextReceiveAfterWhatArrivedBefore)
{
    ASSERT_EQ(::send(peer, "<bye/>", 6, MSG_NOSIGNAL), 6);
    shutdown(peer, SHUT_RDWR);
    EXPECT_FALSE(connection.send("</stream:stream>"));
    EXPECT_TRUE(handed.lost.empty()) << "not from inside the write";
    EXPECT_EQ(connection.recv(0), gloox::ConnIoError);
    EXPECT_EQ(handed.received, "<bye/>");
    EXPECT_EQ(handed.lost, std::vector<gloox::ConnectionError>{gloox::ConnIoError});
    EXPECT_EQ(connection.recv(0), gloox::ConnNotConnected);
    EXPECT_EQ(handed.lost.size(), 1u);
}

} // namespace
