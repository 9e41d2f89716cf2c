// Sign-outs nobody waits for, against the stand-in service: each session's
// sign-out goes out once, with its user id and time stamp, however the
// service answers it or not, and the shared login component is free at once.

#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoWebComponent.h"

#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using lumora::BackgroundSignOut;
using lumora::KorvoLogin;

namespace {

// An address of these tests' own.
const char SERVICE_CONFIG[] = "GGI: 42\nKorvoURL: http://127.0.0.91/korvo/api.php\nKVPHPVerNo: 1.0\n";

class StandinBackgroundSignOut : public testing::Test
{
protected:
    StandinBackgroundSignOut() : folder(SERVICE_CONFIG), standin(folder.path("")) {}
    ~StandinBackgroundSignOut() override { BackgroundSignOut::Drop(); }

    // bob's session as the service's sign-in reply leaves it.
    static void signIn(KorvoLogin& login)
    {
        login.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", "");
        const char reply[] = "f|15|r|s|u|77|t|900";
        login.TakeReply(reply, static_cast<int>(std::strlen(reply)));
    }

    long signOutsLogged() const
    {
        const std::vector<int> ids = standin.requestIds();
        return std::count(ids.begin(), ids.end(), 17);
    }

    test::KorvoServiceFolder folder;
    test::KorvoStandin standin;
};

// Whatever the service does with it, the sign-out goes out once and is
// forgotten once it has ended; a silent service ends it at the request's
// time-out. The shared component is signed out and idle from the start.
TEST_F(StandinBackgroundSignOut, EachSessionIsSignedOutOnceHoweverTheServiceAnswers)
{
    const struct {
        const char* how;
        std::vector<std::string> switches;
        bool silent;
    } cases[] = {
        {"answered", {}, false},
        {"refused", {"--refuse", "17:40"}, false},
        {"closed unanswered", {"--close-early", "17"}, false},
        {"never answered", {"--silent", "17"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        test::KorvoClock clock(1000);
        std::vector<std::string> switches = {"--host", "127.0.0.91"};
        switches.insert(switches.end(), c.switches.begin(), c.switches.end());
        ASSERT_TRUE(standin.start(switches));
        KorvoLogin shared;
        test::RecordingObserver screen;
        shared.RegisterObserver(&screen);
        signIn(shared);
        screen.clear();
        // A keep-alive of the session is under way when the player leaves.
        ASSERT_EQ(1, shared.SendKeepAlive());

        ASSERT_TRUE(BackgroundSignOut::Start(shared));
        EXPECT_FALSE(shared.IsLoggedIn());
        EXPECT_FALSE(shared.IsBusy()) << "the keep-alive ends with the session";
        EXPECT_EQ(1, BackgroundSignOut::Pending());
        EXPECT_FALSE(BackgroundSignOut::Start(shared)) << "a session is signed out once";

        ASSERT_TRUE(test::pumpUntil(shared, [&] {
            BackgroundSignOut::Update();
            return signOutsLogged() == 1 && (c.silent || BackgroundSignOut::Pending() == 0);
        }));
        if (c.silent) {
            EXPECT_EQ(1, BackgroundSignOut::Pending()) << "nothing has ended it yet";
            clock.advance(lumora::KorvoWebComponent::REQUEST_TIMEOUT_MS + 1);
            BackgroundSignOut::Update();
            EXPECT_EQ(0, BackgroundSignOut::Pending());
        }
        const std::vector<std::string> log = standin.requests();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(std::string::npos, log.back().find("f|17|i|42|u|77|t|900|")) << log.back();
        EXPECT_EQ(1, signOutsLogged());
        EXPECT_TRUE(screen.calls.empty()) << "no screen hears the sign-out";
        standin.stop();
        std::remove(standin.logPath().c_str());
    }
}

TEST(BackgroundSignOutStart, WithoutASessionNothingIsSent)
{
    test::KorvoServiceFolder folder(SERVICE_CONFIG);
    KorvoLogin shared;
    // A sign-in still out opened no session this side knows of.
    ASSERT_EQ(1, shared.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", ""));
    EXPECT_FALSE(BackgroundSignOut::Start(shared));
    EXPECT_EQ(0, BackgroundSignOut::Pending());
    EXPECT_EQ(15, shared.GetRequestId()) << "the sign-in is left to its owner";
    shared.Cancel();
}

} // namespace
