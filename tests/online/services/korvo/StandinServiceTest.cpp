// Exchanges with the stand-in service on 127.0.0.1:80. The component clock
// stands still unless a test moves it, so that only the socket waits in real
// time, and every wait is bounded.

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoSocket.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/services/KorvoClock.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace lumora;

namespace {

using Calls = std::vector<std::string>;

class StandinFixture : public ::testing::Test
{
protected:
    test::KorvoServiceFolder Folder;
    test::KorvoStandin Standin{Folder.path("")};
    test::KorvoClock Clock{100000};
    // Shared by the components a test registers with it, so its calls are in the order they were
    // reported, whichever component they came from.
    test::RecordingObserver Observer;

    // The count is the total since the observer was last cleared, not the number of new calls. A
    // test waiting for its second callback therefore passes 2; passing 1 again would return at
    // once, before anything new had arrived.
    template <typename Component>
    bool pumpForCall(Component& component, size_t count = 1)
    {
        return test::pumpUntil(component, [&] { return Observer.calls.size() >= count; });
    }

    // Updates a few times: nothing more is reported, and no request is out
    // (one sent would show at once, without waiting for the stand-in).
    template <typename Component>
    bool staysQuiet(Component& component)
    {
        // Compared with the number at the start, so the check also works after earlier callbacks.
        const size_t before = Observer.calls.size();
        for (int update = 0; update < 20; ++update)
            component.Update();
        // Both halves are needed: an unchanged list alone would miss a request that was sent but
        // not yet answered.
        return Observer.calls.size() == before && !component.IsBusy();
    }
};

// The three empty classes only sort the tests into named groups; all of them use the same fixture.
class StandinLogin : public StandinFixture
{
};
class StandinFailures : public StandinFixture
{
};
class StandinRequests : public StandinFixture
{
};

// Follows one session from sign-in to sign-out. Each reply brings a new time stamp and the next
// request must send it back: 900 from the sign-in goes out with the first keep-alive, whose reply
// brings 901, and so on up to 902 in the sign-out.
TEST_F(StandinLogin, SignsInThenKeepsTheSignInAliveAndSignsOut)
{
    ASSERT_TRUE(Standin.start());
    KorvoLogin login;
    login.RegisterObserver(&Observer);
    ASSERT_EQ(1, login.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", ""));
    const std::string request = login.GetHttp()->GetRequestData();
    const std::string start = "GET http://127.0.0.1/korvo/api.php?b=";
    const std::string end = "&v=1.0 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    EXPECT_EQ(start, request.substr(0, start.size()));
    // Guards the substr below: with a shorter request the subtraction would wrap and substr would
    // throw.
    ASSERT_GT(request.size(), end.size());
    EXPECT_EQ(end, request.substr(request.size() - end.size()));

    ASSERT_TRUE(pumpForCall(login));
    EXPECT_EQ(Calls{"RequestSuccess 15"}, Observer.calls);
    EXPECT_STREQ("77", login.GetUID());
    EXPECT_EQ(900, login.GetTimeStamp());

    // The clock has not moved, so the first keep-alive follows the sign-in at once; only the later
    // ones wait.
    ASSERT_TRUE(pumpForCall(login, 2));
    EXPECT_EQ("RequestSuccess 16", Observer.calls[1]);
    EXPECT_EQ(901, login.GetTimeStamp());
    // Not another before fifty seconds have passed on the component clock.
    EXPECT_TRUE(staysQuiet(login));
    // One millisecond past the fifty seconds.
    Clock.advance(50001);
    ASSERT_TRUE(pumpForCall(login, 3));
    EXPECT_EQ("RequestSuccess 16", Observer.calls[2]);

    login.SendLogout();
    ASSERT_TRUE(pumpForCall(login, 4));
    EXPECT_EQ("RequestSuccess 17", Observer.calls[3]);
    // Four keep-alive periods go by, and a component that has signed out must let them pass
    // without sending.
    Clock.advance(200000);
    EXPECT_TRUE(staysQuiet(login));

    // The whole exchange in order. Four entries and no more also show that nothing was sent twice.
    EXPECT_EQ((Calls{"GET f|15|i|42|u|bob|p|pw|o|1|udid||un|1|n|0|l|EN|t|0| v=1.0",
                     "GET f|16|i|42|u|77|t|900| v=1.0", "GET f|16|i|42|u|77|t|901| v=1.0",
                     "GET f|17|i|42|u|77|t|902| v=1.0"}),
              Standin.requests());
}

// In the recorded call the request's id comes first and then the service's own error code. The
// refusal ends the request like any other reply, but leaves the component signed out.
TEST_F(StandinLogin, AWrongPasswordIsTheServicesRefusal)
{
    ASSERT_TRUE(Standin.start());
    KorvoLogin login;
    login.RegisterObserver(&Observer);
    login.SendLogin("bob", "nope", 0, 1, 0, nullptr, "EN", "");
    ASSERT_TRUE(pumpForCall(login));
    EXPECT_EQ(Calls{"RequestFailure 15 42"}, Observer.calls);
    EXPECT_FALSE(login.IsLoggedIn());
}

// Tests the limit from both sides: at exactly 18000 ms the request is still waiting, and at 18001
// it ends.
TEST_F(StandinFailures, ASilentServiceTimesOutOnceAtTheFirstFramePastEighteenSeconds)
{
    ASSERT_TRUE(Standin.start({"--silent", "61"}));
    KorvoUserFriend friends;
    friends.RegisterObserver(&Observer);
    friends.SetUID("77");
    friends.sendGetUserFriends(0, 0);
    KorvoSocket* socket = friends.GetHttp()->GetSocket();
    // The request has to be out before the clock moves, so that the timeout is met while waiting
    // for a reply and not while connecting or sending. The clock stands still meanwhile, so
    // however long the socket really takes, none of the 18 seconds is used up.
    ASSERT_TRUE(test::pumpUntil(friends, [&] { return socket->GetState() == KorvoSocket::XSOCKET_STATE_WAIT_RESPONSE; }));
    Clock.advance(18000);
    // Repeated updates at the same time must not add up to a timeout; only the clock counts.
    for (int update = 0; update < 20; ++update)
        friends.Update();
    EXPECT_TRUE(Observer.calls.empty()) << "not at 18 s yet";
    EXPECT_TRUE(friends.IsBusy());
    Clock.advance(1);
    friends.Update();
    EXPECT_EQ(Calls{"RequestTimeout 61"}, Observer.calls);
    EXPECT_FALSE(friends.IsBusy());
    EXPECT_EQ(KorvoSocket::XSOCKET_STATE_CANCELLED, socket->GetState());
    // The timeout is reported once, and the request is not tried again.
    EXPECT_TRUE(staysQuiet(friends));
}

TEST_F(StandinFailures, AReplyArrivingAfterTheTimeoutIsNeverDelivered)
{
    const std::string late = Folder.path("late");
    ASSERT_TRUE(Standin.start({"--hold", "73:" + late}));
    KorvoUserFriend friends;
    friends.RegisterObserver(&Observer);
    friends.SetUID("77");
    friends.sendGetUserFriendsCount();
    KorvoSocket* socket = friends.GetHttp()->GetSocket();
    ASSERT_TRUE(test::pumpUntil(friends, [&] { return socket->GetState() == KorvoSocket::XSOCKET_STATE_WAIT_RESPONSE; }));
    Clock.advance(18001);
    friends.Update();
    EXPECT_EQ(Calls{"RequestTimeout 73"}, Observer.calls);
    // The service answers now, to a connection that is gone.
    std::ofstream(late) << "late\n";
    ASSERT_TRUE(test::pumpUntil(friends, [&] { return Standin.repliedIds() == std::vector<int>{73}; }));
    EXPECT_TRUE(staysQuiet(friends));
    EXPECT_EQ(0, friends.GetFriendsCount());
    EXPECT_EQ(1u, Standin.requests().size());
}

// One component goes through three kinds of failure and then a success, which shows that none of
// them leaves it busy or unable to connect again.
TEST_F(StandinFailures, EarlyCloseRefusalAndALostServiceEachEndInOneCallback)
{
    // The connection for 61 is closed without a full reply, and 73 is answered with error 47. The
    // first reaches the observer as a network error without an id, the second as a failure with id
    // and code.
    ASSERT_TRUE(Standin.start({"--close-early", "61", "--refuse", "73:47"}));
    KorvoUserFriend friends;
    friends.RegisterObserver(&Observer);
    friends.SetUID("77");
    friends.sendGetUserFriends(0, 0);
    ASSERT_TRUE(pumpForCall(friends));
    friends.sendGetUserFriendsCount();
    ASSERT_TRUE(pumpForCall(friends, 2));
    EXPECT_EQ((Calls{"NetworkError", "RequestFailure 73 47"}), Observer.calls);

    // With nobody listening the connection itself fails, and that is reported in the same way as
    // the early close.
    Standin.stop();
    friends.sendGetUserFriendsCount();
    ASSERT_TRUE(pumpForCall(friends, 3));
    EXPECT_EQ("NetworkError", Observer.calls[2]);

    // Started again without options, so 73 is no longer refused.
    ASSERT_TRUE(Standin.start());
    friends.sendGetUserFriendsCount();
    ASSERT_TRUE(pumpForCall(friends, 4));
    EXPECT_EQ("RequestSuccess 73", Observer.calls[3]);
    EXPECT_EQ(2, friends.GetFriendsCount());
    EXPECT_TRUE(staysQuiet(friends));
}

// A reply may come in several reads. The trophy total is the last field of a profile, so a reader
// that stopped after the first piece would miss it.
TEST_F(StandinFailures, ASplitReplyIsReadWhole)
{
    ASSERT_TRUE(Standin.start({"--split", "81"}));
    KorvoUser user;
    user.RegisterObserver(&Observer);
    user.SetUID("77");
    user.sendGetUserInfo(nullptr);
    ASSERT_TRUE(pumpForCall(user));
    EXPECT_EQ(Calls{"RequestSuccess 81"}, Observer.calls);
    EXPECT_STREQ("bob", user.getUserName());
    EXPECT_EQ(5, user.getTotalTrophy());
    EXPECT_STREQ("s12-10@20", user.getAvatarId());
}

// Each call breaks a condition checked before sending: new passwords that differ, a reputation of
// 3, a message type of 1. The table test below sends the same three requests with equal passwords,
// 5 and 2, and there they go out.
TEST_F(StandinRequests, RefusedRequestsReportBeforeTheCallReturnsAndSendNothing)
{
    ASSERT_TRUE(Standin.start());
    KorvoUser user;
    KorvoMessage message;
    user.RegisterObserver(&Observer);
    message.RegisterObserver(&Observer);
    EXPECT_EQ(0, user.sendChangePassword("bob", "pw", "new1", "new2"));
    EXPECT_EQ(0, user.sendPointUserReputation("alice", 3));
    EXPECT_EQ(0, message.SendOnlineMessage("alice", 1, "dA==", "Ym9keQ==", 8));
    // Compared without a single update, so the failures must have been reported inside the calls.
    // The code -100 comes from the component, as the service has received nothing.
    EXPECT_EQ((Calls{"RequestFailure 50 -100", "RequestFailure 68 -100", "RequestFailure 77 -100"}), Observer.calls);
    EXPECT_TRUE(staysQuiet(user));
    EXPECT_TRUE(staysQuiet(message));
    EXPECT_TRUE(Standin.requests().empty());
}

TEST_F(StandinRequests, EveryRequestOfTheTableIsSentAndEndsInOneCallback)
{
    ASSERT_TRUE(Standin.start());
    KorvoLogin login;
    KorvoUser user;
    KorvoMessage message;
    KorvoUserFriend friends;
    // The user id is set by hand because most of these components never sign in themselves.
    for (KorvoWebComponent* c : std::initializer_list<KorvoWebComponent*>{&login, &user, &message, &friends}) {
        c->RegisterObserver(&Observer);
        c->SetUID("77");
    }
    const int trophies[] = {3, 7, 9};
    struct Request {
        int id;
        KorvoWebComponent* component;
        // Only stored here. The lambdas capture the components and the trophies by reference and
        // run in the loop below, so building the table sends nothing.
        std::function<int()> send;
    };
    // The order matters for the login component: sign-in comes before keep-alive, and sign-out is
    // last. The clock stands still, so updating that component again for 83 brings no keep-alive
    // of its own, which would upset the comparison with the log.
    const std::vector<Request> requests = {
        {11, &user, [&] { return user.sendRegister("bob", "pw", "d@example.com", "DE", 1, nullptr, "EN", ""); }},
        {14, &user, [&] { return user.sendChangeUserName("bob", "pw", "bobby"); }},
        {15, &login, [&] { return login.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", ""); }},
        {16, &login, [&] { return login.SendKeepAlive(); }},
        {50, &user, [&] { return user.sendChangePassword("bob", "pw", "n", "n"); }},
        {51, &user, [&] { return user.sendChangeEmail("bob", "pw", "b@example.com"); }},
        {52, &user, [&] { return user.sendRetrievalPassword("bob"); }},
        {53, &user, [&] { return user.sendGetCountry("77", "bob", 1); }},
        {54, &user, [&] { return user.sendChangeCountry("77", "pw", "FR"); }},
        {57, &user, [&] { return user.sendGetUsedApp(nullptr); }},
        {58, &user, [&] { return user.sendGetUserUID("alice"); }},
        {59, &friends, [&] { return friends.sendAddUserFriend("carol", "hi"); }},
        {60, &friends, [&] { return friends.sendDelUserFriend("carol"); }},
        {61, &friends, [&] { return friends.sendGetUserFriends(0, 0); }},
        {62, &friends, [&] { return friends.sendConfirmUserFriend("carol", 1); }},
        {63, &user, [&] { return user.sendGetUserGameList("alice", 0, 10); }},
        {64, &user, [&] { return user.sendGetUserState("alice"); }},
        {65, &user, [&] { return user.sendGetUserStoreData("k", nullptr); }},
        {66, &user, [&] { return user.sendSetUserStoreData("k", "v"); }},
        {67, &user, [&] { return user.sendGetReputation(nullptr); }},
        {68, &user, [&] { return user.sendPointUserReputation("alice", 5); }},
        {69, &user, [&] { return user.sendGetUserBestScore(nullptr); }},
        {70, &user, [&] { return user.sendGetUserPhoto("alice"); }},
        {71, &user, [&] { return user.sendUploadUserPhoto("s12-10@20"); }},
        {72, &user, [&] { return user.sendDelUserStoreData("k"); }},
        {73, &friends, [&] { return friends.sendGetUserFriendsCount(); }},
        {74, &message, [&] { return message.SendGetMessageCount(-1, 0); }},
        {75, &message, [&] { return message.SendGetMessageHeader(63, 0, 0, 0); }},
        {76, &message, [&] { return message.SendReadMessage(11); }},
        {77, &message, [&] { return message.SendOnlineMessage("alice", 2, "dA==", "Ym9keQ==", 8); }},
        {78, &message, [&] { return message.SendDeleteMessage(11); }},
        {79, &user, [&] { return user.sendGetUserTrophy(nullptr); }},
        {80, &user, [&] { return user.sendSetUserTrophy(3); }},
        {81, &user, [&] { return user.sendGetUserInfo("alice"); }},
        {82, &user, [&] { return user.sendUpdateUserInfo("b@example.com", 1, nullptr, nullptr, nullptr, -1, nullptr); }},
        {83, &login, [&] { return login.SendGetAPNSInfo(); }},
        {84, &user, [&] { return user.sendGetTrophyIcon(1); }},
        {85, &user, [&] { return user.sendAwardTrophy(trophies, 3); }},
        {86, &user, [&] { return user.sendGetGameTrophyList(1); }},
        {87, &user, [&] { return user.sendGetUserGameTrophyList(1, "alice"); }},
        {88, &user, [&] { return user.sendGetAdvRSS(1); }},
        {89, &user, [&] { return user.sendGetAdvAttachment(1); }},
        {90, &user, [&] { return user.sendGetGameIcon(1); }},
        {91, &message, [&] { return message.SendGetMySentMessageCount(); }},
        {92, &message, [&] { return message.SendGetMySentMessageHeader(2, 0, 0); }},
        {93, &message, [&] { return message.SendReadMySentMessage(21); }},
        {94, &message, [&] { return message.SendDeleteMySentMessage(21); }},
        {98, &user, [&] { return user.sendGetGeneralCondition("EN"); }},
        {99, &user, [&] { return user.sendGetAttention(); }},
        {101, &user, [&] { return user.sendDownloadAvatar("s12-10@20"); }},
        {102, &user, [&] { return user.sendDelCustomAvatar("s12-10@20"); }},
        {103, &user, [&] { return user.sendGetAvatarList(); }},
        {17, &login, [&] { return login.SendLogout(); }},
    };
    for (const Request& r : requests) {
        // Without clearing, the wait below would end at once on the previous request's callback.
        Observer.clear();
        ASSERT_EQ(1, r.send()) << r.id;
        ASSERT_TRUE(test::pumpUntil(*r.component, [&] { return !Observer.calls.empty(); })) << r.id;
        const std::string expected = r.id == 11 ? "RequestFailure 11 48" : "RequestSuccess " + std::to_string(r.id);
        EXPECT_EQ(Calls{expected}, Observer.calls) << r.id;
    }
    EXPECT_STREQ("bob2", user.getSuggestedName());
    const std::vector<std::string> log = Standin.requests();
    // Equal sizes make the indexing below valid and show that each request went out exactly once.
    ASSERT_EQ(requests.size(), log.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        // These three go out as POST, the others as GET.
        const bool post = requests[i].id == 66 || requests[i].id == 71 || requests[i].id == 88;
        // For 61 this gives "GET f|61|i|42|". The fields after it differ from request to request
        // and are not compared.
        const std::string prefix = std::string(post ? "POST" : "GET") + " f|" + std::to_string(requests[i].id) + "|i|42|";
        EXPECT_EQ(prefix, log[i].substr(0, prefix.size())) << log[i];
    }
}

TEST_F(StandinRequests, AStoreFileReplacesTheServicesData)
{
    test::TempDir dir;
    const std::string store = dir.write("store.json", "{\"attention\": \"Maintenance at noon\", \"friends\": {}}");
    ASSERT_TRUE(Standin.start({"--store", store}));
    KorvoUser user;
    KorvoUserFriend friends;
    user.RegisterObserver(&Observer);
    friends.RegisterObserver(&Observer);
    user.SetUID("77");
    friends.SetUID("77");
    user.sendGetAttention();
    ASSERT_TRUE(pumpForCall(user));
    EXPECT_STREQ("Maintenance at noon", user.getAttention());
    friends.sendGetUserFriends(0, 0);
    // The second call, because both components report to the same observer.
    ASSERT_TRUE(pumpForCall(friends, 2));
    EXPECT_EQ("RequestSuccess 61", Observer.calls[1]);
    // An empty list is a success with no friends, not a failure.
    EXPECT_EQ(0, friends.GetFriendsCount());
}

} // namespace
