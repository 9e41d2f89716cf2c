/*
 * Checks the login service from the request text it sends to the session it keeps. Requests are
 * inspected as text and dropped, and replies are handed straight to TakeReply, so the tests wait
 * for no server. A login reply opens the session and supplies the user id and time stamp, which
 * the keep-alives sent by Update then carry. A settable clock decides when those fall due, and the
 * recording observer shows what the owner of the service is told.
 */
#include "services/korvo/KorvoLogin.h"

#include "online/services/KorvoClock.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using lumora::KorvoLogin;

namespace {

using Calls = std::vector<std::string>;

void reply(KorvoLogin& login, const char* body) { login.TakeReply(body, static_cast<int>(std::strlen(body))); }

// Whether this update sent a request: the one in flight is dropped first.
bool updateSends(KorvoLogin& login)
{
    login.Cancel();
    login.Update();
    return login.IsBusy();
}

} // namespace

TEST(KorvoLoginRequests, LoginTextHoldsItsOptionalKeysOnlyWhenGiven)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    // The second row, with o at 0 and both texts null, drops the keys o, d and udid. An empty udid
    // as in the first row still goes out, as an empty value. n is sent as a flag, so 7 becomes 1.
    struct Case {
        int o;
        int n;
        const char* d;
        const char* udid;
        int timeStamp;
        const char* expected;
    } cases[] = {
        {1, 0, nullptr, "", 0, "f|15|i|42|u|bob|p|pw|o|1|udid||un|1|n|0|l|EN|t|0|"},
        {0, 0, nullptr, nullptr, 5, "f|15|i|42|u|bob|p|pw|un|1|n|0|l|EN|t|5|"},
        {2, 7, "dd", "ud", 9, "f|15|i|42|u|bob|p|pw|o|2|d|dd|udid|ud|un|1|n|1|l|EN|t|9|"},
    };
    for (const Case& c : cases) {
        KorvoLogin login;
        EXPECT_EQ(1, login.SendLogin("bob", "pw", c.timeStamp, c.o, c.n, c.d, "EN", c.udid));
        EXPECT_EQ(c.expected, test::sentText(login));
        login.Cancel();
    }
}

TEST(KorvoLoginRequests, MissingOrOverlongCredentialsAreRefusedAtOnce)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoLogin login;
    test::RecordingObserver observer;
    login.RegisterObserver(&observer);
    EXPECT_EQ(0, login.SendLogin(nullptr, "pw", 0, 1, 0, nullptr, "EN", ""));
    EXPECT_EQ(0, login.SendLogin("bob", nullptr, 0, 1, 0, nullptr, "EN", ""));
    // This name has 16 characters, one more than is accepted; the 15 characters of the name
    // further down pass. Each refusal returns 0 and reaches the observer as request 15 with code
    // -100, before anything is in flight.
    EXPECT_EQ(0, login.SendLogin("sixteen_letters_", "pw", 0, 1, 0, nullptr, "EN", ""));
    EXPECT_EQ((Calls{"RequestFailure 15 -100", "RequestFailure 15 -100", "RequestFailure 15 -100"}), observer.calls);
    EXPECT_FALSE(login.IsBusy());
    EXPECT_EQ(1, login.SendLogin("fifteen_letters", "pw", 0, 1, 0, nullptr, "EN", ""));
    EXPECT_STREQ("fifteen_letters", login.GetUserName());
    login.Cancel();
}

TEST(KorvoLoginSession, ALoginReplySignsInAndKeepAlivesFollowEveryFiftySeconds)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    // The clock counts in milliseconds, so the 50000 added below is the fifty seconds of the
    // test's name.
    test::KorvoClock clock(100000);
    KorvoLogin login;
    test::RecordingObserver observer;
    login.RegisterObserver(&observer);
    login.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", "");
    // The reply repeats the request number 15, then r|s for success. The u and t pairs are taken
    // for the session, and what follows them, gct|1, is passed on as the observer's text.
    reply(login, "f|15|r|s|u|77|t|900|gct|1");
    EXPECT_EQ(Calls{"RequestSuccess 15"}, observer.calls);
    EXPECT_EQ("gct|1", observer.lastText);
    EXPECT_TRUE(login.IsLoggedIn());
    EXPECT_STREQ("77", login.GetUID());
    EXPECT_EQ(900, login.GetTimeStamp());

    // The first frame after the sign-in sends one: the last was never.
    EXPECT_TRUE(updateSends(login));
    EXPECT_EQ("f|16|i|42|u|77|t|900|", test::sentText(login));
    // Exactly 50000 ms after the last keep-alive is still too early; one millisecond more makes
    // the next one due.
    clock.set(100000 + 50000);
    EXPECT_FALSE(updateSends(login));
    clock.set(100000 + 50001);
    EXPECT_TRUE(updateSends(login));
    // The answer to a keep-alive brings a new time stamp, which the following keep-alive must send
    // back: t changes from 900 to 901.
    reply(login, "f|16|r|s|x|901");
    EXPECT_EQ(901, login.GetTimeStamp());
    clock.set(100000 + 100002);
    EXPECT_TRUE(updateSends(login));
    EXPECT_EQ("f|16|i|42|u|77|t|901|", test::sentText(login));

    // Signed out before the logout's reply: no keep-alive falls due any more.
    login.SendLogout();
    EXPECT_EQ("f|17|i|42|u|77|t|901|", test::sentText(login));
    EXPECT_FALSE(login.IsLoggedIn());
    // This is far past the interval, so the silence comes from the signed-out state and not from
    // the time.
    clock.set(100000 + 400000);
    EXPECT_FALSE(updateSends(login));
}

// A sign-in soon after the last session's keep-alive starts its own at once,
// as the first sign-in did, then keeps the 50 s from there.
TEST(KorvoLoginSession, EverySignInStartsItsKeepAliveAtOnce)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    test::KorvoClock clock(100000);
    KorvoLogin login;
    // No login was sent here: TakeReply goes by the number at the start of the reply, so the reply
    // alone opens the session.
    reply(login, "f|15|r|s|u|77|t|900");
    EXPECT_TRUE(updateSends(login));
    login.SetLoggedIn(false);

    // Only 1000 ms have passed since the keep-alive at 100000, so the next one can be due only
    // because of the new sign-in.
    clock.set(100000 + 1000);
    login.SendLogin("bob", "pw", 900, 1, 0, nullptr, "EN", "");
    reply(login, "f|15|r|s|u|78|t|950");
    EXPECT_TRUE(updateSends(login));
    EXPECT_EQ("f|16|i|42|u|78|t|950|", test::sentText(login));
    EXPECT_FALSE(updateSends(login));
    // The interval now runs from 101000. At 151000 exactly 50000 ms have passed and nothing goes
    // out, although the first session's keep-alive is already 51000 ms old.
    clock.set(100000 + 1000 + 50000);
    EXPECT_FALSE(updateSends(login));
    clock.set(100000 + 1000 + 50001);
    EXPECT_TRUE(updateSends(login));
}

TEST(KorvoLoginSession, ALoginReplyWithoutUserIdOrTimeStampIsMalformed)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    test::KorvoClock clock(100000);
    // The bodies lack both keys, only the time stamp, and everything after the status. Each says
    // r|s, yet is reported as a failure with code 40 and opens no session.
    for (const char* body : {"f|15|r|s|x", "f|15|r|s|u|77|x|900", "f|15|r|s"}) {
        KorvoLogin login;
        test::RecordingObserver observer;
        login.RegisterObserver(&observer);
        reply(login, body);
        EXPECT_EQ(Calls{"RequestFailure 15 40"}, observer.calls) << body;
        EXPECT_FALSE(login.IsLoggedIn()) << body;
        EXPECT_FALSE(updateSends(login)) << body;
    }
}

TEST(KorvoLoginSession, ALogoutReplySignsOutAndOtherRepliesPassThrough)
{
    KorvoLogin login;
    test::RecordingObserver observer;
    login.RegisterObserver(&observer);
    reply(login, "f|15|r|s|u|77|t|900");
    // Number 83 is not one of the session's own requests: its text reaches the observer and the
    // sign-in stays as it was.
    reply(login, "f|83|r|s|apns");
    EXPECT_TRUE(login.IsLoggedIn());
    EXPECT_EQ("apns", observer.lastText);
    reply(login, "f|17|r|s");
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_EQ((Calls{"RequestSuccess 15", "RequestSuccess 83", "RequestSuccess 17"}), observer.calls);
}
