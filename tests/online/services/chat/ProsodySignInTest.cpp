// Signing in to a real server, the keep-alive blank and what Update does
// without a stream.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"

#include <gloox/jid.h>

#include <memory>

namespace {

using test::ChatUser;
using test::pumpUntil;

class ProsodySignIn : public test::ProsodyChatTest
{
};

TEST_F(ProsodySignIn, SignsInLowerCasedUnderTheFixedResourceAfterTracingTheLookup)
{
    ChatUser alice;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int result = alice.chat.Login("Alice", "pw");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed, "- DNS::resolve** %s\n- DNS::defaultHostMap** \n- DNS::connect\n- DNS::getSocket\n");
    ASSERT_NE(alice.chat.GetClient(), nullptr);
    EXPECT_EQ(alice.chat.GetClient()->jid().full(), "alice@localhost/KorvoChat");
    EXPECT_EQ(alice.chat.GetClient()->password(), "pw");
    EXPECT_TRUE(alice.chat.IsConnected());

    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw("ChatConnected"); }));
    EXPECT_EQ(alice.events.calls, std::vector<std::string>{"ChatConnected"});
    EXPECT_TRUE(alice.rooms.calls.empty());
    EXPECT_FALSE(alice.chat.IsError());
}

TEST_F(ProsodySignIn, WrongPasswordReportsAuthenticationFailureAndUpdateThenDoesNothing)
{
    ChatUser alice;
    ASSERT_EQ(alice.chat.Login("alice", "wrong"), 1);
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.count("ChatDisconnect") > 0; }));
    EXPECT_EQ(alice.events.calls, std::vector<std::string>{"ChatDisconnect 16"});
    EXPECT_FALSE(alice.chat.IsConnected());

    // The client stays until Logout, but nothing reads it any more.
    const bool errorBefore = alice.chat.IsError();
    clock.advance(10 * lumora::KorvoChat::KEEP_ALIVE_MS);
    for (int update = 0; update < 10; ++update)
        alice.chat.Update();
    EXPECT_EQ(alice.events.calls.size(), 1u);
    EXPECT_EQ(alice.chat.IsError(), errorBefore);
    EXPECT_NE(alice.chat.GetClient(), nullptr);
}

TEST_F(ProsodySignIn, BlankGoesOutOnlyPastThreeMinutesWithoutSending)
{
    ChatUser alice;
    signIn(alice, "alice");
    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());

    // Login set the last send time at 1000.
    const struct {
        uint32_t at;
        size_t blanks;
    } steps[] = {{1000 + 180000, 0}, {1000 + 180001, 1}, {1000 + 180002, 1}, {1000 + 180001 + 180000, 1},
                 {1000 + 180001 + 180001, 2}};
    for (const auto& step : steps) {
        clock.set(step.at);
        alice.chat.Update();
        EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), " "), static_cast<long>(step.blanks)) << step.at;
        // The pings that ask whether the server is still there have their answers.
        ASSERT_TRUE(test::settle({&alice}));
    }
    // Besides the blanks, only pings went out.
    for (const std::string& sent : log.sent)
        EXPECT_TRUE(sent == " " || sent.find("urn:xmpp:ping") != std::string::npos) << sent;
    EXPECT_TRUE(alice.chat.IsConnected());
}

// The sign-in's time counts from Login on the client's clock: a server
// whose answer is read only after that time is not heard, and a session
// that stood up in time is never given up later.
TEST_F(ProsodySignIn, AnAnswerReadAfterTheDeadlineIsNotHeardAndASessionInTimeStays)
{
    ChatUser late;
    testing::internal::CaptureStdout();
    ASSERT_EQ(late.chat.Login("alice", "pw"), 1);
    testing::internal::GetCapturedStdout();
    clock.advance(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS + 1);
    ASSERT_TRUE(pumpUntil({&late}, [&] { return !late.events.calls.empty(); })) << "the late sign-in is given up";
    EXPECT_EQ(late.events.calls,
              std::vector<std::string>{"ChatDisconnect " + std::to_string(lumora::KorvoChat::SIGN_IN_TIMED_OUT)});
    EXPECT_FALSE(late.chat.IsConnected());

    ChatUser inTime;
    signIn(inTime, "alice");
    clock.advance(9 * lumora::KorvoChat::SIGN_IN_TIMEOUT_MS);
    ASSERT_TRUE(test::settle({&inTime})) << "the server answers the session's pings";
    EXPECT_EQ(inTime.events.calls, std::vector<std::string>{"ChatConnected"});
    EXPECT_TRUE(inTime.chat.IsConnected());
}

TEST_F(ProsodySignIn, UpdateBeforeLoginDoesNothing)
{
    ChatUser alice;
    alice.chat.Update();
    EXPECT_EQ(alice.chat.GetClient(), nullptr);
    EXPECT_FALSE(alice.chat.IsConnected());
    EXPECT_TRUE(alice.events.calls.empty());
    EXPECT_EQ(alice.chat.CreateChatRoom("1-Alice", "Alice"), nullptr);
}

TEST_F(ProsodySignIn, LoginWithAClientPresentLogsOutFirst)
{
    ChatUser alice;
    signIn(alice, "alice");
    alice.events.clear();
    ASSERT_EQ(alice.chat.Login("Alice", "pw"), 1);
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw("ChatConnected"); }));
    // The old stream went without a report; only the new session is told.
    EXPECT_EQ(alice.events.calls, std::vector<std::string>{"ChatConnected"});
}

class ProsodyAbsent : public test::ProsodyChatTest
{
protected:
    bool startServer() const override { return false; }
};

TEST_F(ProsodyAbsent, NothingOnThePortIsReportedInsideLogin)
{
    ASSERT_FALSE(test::ProsodyServer::listening());
    ChatUser alice;
    testing::internal::CaptureStdout();
    const int result = alice.chat.Login("alice", "pw");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(alice.events.calls, std::vector<std::string>{"ChatDisconnect 9"});
    EXPECT_FALSE(alice.chat.IsConnected());
    alice.chat.Update();
    EXPECT_EQ(alice.events.calls.size(), 1u);
}

// A room's name is cut to 63 bytes, its address never: a cut address names
// another room, or no service at all. Without a connection the joins cannot
// go out, and each room says so once, on the next update.
TEST_F(ProsodyAbsent, OverlongNamesAreCutButAddressesKeepTheirService)
{
    ChatUser alice;
    const std::string longName(200, 'A');
    testing::internal::CaptureStdout();
    alice.chat.Login(longName.c_str(), "pw");
    testing::internal::GetCapturedStdout();
    // The client stays after the failed connect, so rooms can be made (and send nothing).
    ASSERT_NE(alice.chat.GetClient(), nullptr);
    EXPECT_LE(alice.chat.GetClient()->jid().full().size(), 127u);

    std::unique_ptr<lumora::KorvoChatRoom> created(alice.chat.CreateChatRoom(longName.c_str(), "Alice"));
    ASSERT_TRUE(created);
    EXPECT_EQ(std::string(created->GetName()), std::string(63, 'a'));
    EXPECT_EQ(std::string(created->GetJid()), std::string(63, 'a') + "@conference.localhost");

    const std::string longJid = std::string(100, 'R') + "@conference.localhost";
    std::unique_ptr<lumora::KorvoChatRoom> accepted(alice.chat.AcceptRoomInvitation(longJid.c_str(), "Alice"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(std::string(accepted->GetJid()), std::string(100, 'r') + "@conference.localhost");
    EXPECT_EQ(std::string(accepted->GetName()), std::string(100, 'r'));
    EXPECT_EQ(alice.chat.RejectRoomInvitation(longJid.c_str(), (longJid + "/" + longName).c_str(), "Alice"), 1);

    alice.chat.Update();
    alice.chat.Update();
    EXPECT_EQ(alice.rooms.calls,
              (std::vector<std::string>{"ChatRoomLost " + std::string(created->GetJid()) + " 1 ",
                                        "ChatRoomLost " + std::string(accepted->GetJid()) + " 1 "}));
    created->Leave();
    accepted->Leave();
}

} // namespace
