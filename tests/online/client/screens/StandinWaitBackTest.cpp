// Back on the friends, the mailbox and the trophy comparison while they wait
// for a service that has stopped answering: the player's tap leaves the wait
// within a few frames of a clock that stands still, not at the request's
// deadline; the request is given up, so that neither its answer nor its
// time-out reaches the screen that comes back.

#include "client/screens/LumoraStateCompare.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "services/korvo/KorvoWebComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A loopback address of these tests' own.
const char* const kWaitHost = "127.0.0.55";

// bob's friends, without pictures to download, and his inbox.
const char kStore[] = R"({
  "friends": {"77": [
    ["1002", "alice", "FR", "4.5,1,9", "120", "1", "Vuz", "9", "FR", "", "0"],
    ["1003", "carol", "JP", "2.0,3,4", "30", "2", "", "2", "JP", "", "0"]]},
  "inbox": {"77": [
    ["31", "2", "U2FsdXQgQm9iICE=", "alice", "1002", "2009-03-07 08:05:09", "0"],
    ["33", "1", "Welcome", "Vuz", "1", "2010-01-02 03:04:05", "1"]]}})";

// A point on the first row of the friends list and of the inbox.
const int ROW_X = 200;
const int ROW_Y = 75;

class StandinWaitBack : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        std::ofstream(folder.path("store.json")) << kStore;
        LumoraState::m_iKeepFailedCount = 0;
        // With the game's packs the back button has its picture's size.
        client->FirstFrameWithPacks();
        menu = new test::LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU);
        client->PushLumoraState(menu);
        test::serviceSignedInAsBob();
        client->Update();
    }
    void TearDown() override { client.reset(); }

    // The stand-in with bob's store, silent on the request when one is given.
    bool startService(int silent = 0)
    {
        std::vector<std::string> switches = {"--host", kWaitHost, "--store", folder.path("store.json")};
        if (silent)
            switches.insert(switches.end(), {"--silent", std::to_string(silent)});
        return standin.start(switches);
    }

    // What the menu fetches before it opens the friends and the mailbox.
    void fetchLists()
    {
        lumora::KorvoUserFriend* friends = LumoraState::m_gl_userFriend;
        lumora::KorvoMessage* messages = LumoraState::m_gl_message;
        friends->RegisterObserver(nullptr);
        messages->RegisterObserver(nullptr);
        friends->sendGetUserFriends(0, 0);
        messages->SendGetMessageHeader(63, 0, 0, 0);
        ASSERT_TRUE(test::pumpUntil(*friends, [&] { return !friends->IsBusy(); }));
        ASSERT_TRUE(test::pumpUntil(*messages, [&] { return !messages->IsBusy(); }));
        ASSERT_EQ(friends->GetFriendsCount(), 2);
        ASSERT_EQ(messages->getMsgListCount(), 2);
        menu->RegisterOnlineObject();
    }

    template <typename Screen>
    Screen* push(Screen* screen)
    {
        client->PushLumoraState(screen);
        client->Update();
        return screen;
    }

    // The player's tap at a point of the landscape screen, a frame each for
    // the press and the release.
    void tap(int x, int y)
    {
        // The bridge hands the client (320 - y, x); the touch pad turns it back.
        for (const bool down : {true, false}) {
            client->handleTouch(static_cast<float>(320 - y), static_cast<float>(x), down);
            client->Update();
        }
    }

    static bool anyBusy()
    {
        for (const lumora::KorvoWebComponent* c : std::initializer_list<const lumora::KorvoWebComponent*>{
                 LumoraState::m_gl_user, LumoraState::m_gl_userFriend, LumoraState::m_gl_message})
            if (c->IsBusy())
                return true;
        return false;
    }

    bool replyReachedTheMenu() const
    {
        for (const std::string& line : log)
            if (line.rfind("reply ", 0) == 0 || line.rfind("failure ", 0) == 0)
                return true;
        return false;
    }

    test::KorvoClock clock{1000};
    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kWaitHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    std::unique_ptr<test::TestClient> client = std::make_unique<test::TestClient>();
    test::ScreenLog log;
    test::LoggedScreen* menu = nullptr;
};

// Each wait is begun as the player begins it, with the service silent on
// its request; a tap elsewhere does nothing meanwhile, and Back leaves it to
// where Back goes from the view beneath: out of the screen, or from a
// friend's card to the list.
TEST_F(StandinWaitBack, BackLeavesEveryWaitAtOnceWithTheServiceSilent)
{
    using Friends = LumoraStateFriends;
    using Message = LumoraStateMessage;
    const struct
    {
        const char* what;
        int request;
        // Opens the screen over the menu and begins the wait.
        std::function<LumoraState*()> begin;
        // Back keeps the screen, on the friends list.
        bool staysOnTheList;
    } cases[] = {
        {"a friend added from the list", 59,
         [&] {
             Friends* friends = push(new Friends(client.get(), nullptr));
             std::strcpy(friends->GetAddFriendName(), "newbie");
             return friends;
         },
         false},
        {"a friend invited from his card", 61,
         [&] {
             Friends* friends = push(new Friends(client.get(), nullptr));
             tap(ROW_X, ROW_Y);
             EXPECT_EQ(friends->GetView(), Friends::VIEW_DETAIL);
             friends->OnMenuItemClicked(Friends::ID_INVITE);
             return friends;
         },
         true},
        {"a friend's reputation asked on his card", 67,
         [&] {
             Friends* friends = push(new Friends(client.get(), nullptr));
             tap(ROW_X, ROW_Y);
             EXPECT_EQ(friends->GetView(), Friends::VIEW_DETAIL);
             tap(150, 50);
             return friends;
         },
         true},
        {"the inbox fetched again", 75,
         [&] {
             Message* messages = push(new Message(client.get()));
             messages->OnMenuItemClicked(Message::ID_REFRESH);
             return messages;
         },
         false},
        {"a message opened", 76,
         [&] {
             Message* messages = push(new Message(client.get()));
             // The first row is selected: a tap on it opens it.
             tap(ROW_X, Message::LIST_TOP + 20);
             return messages;
         },
         false},
        {"a message sent to a friend", 77,
         [&] {
             Message* messages = push(new Message(client.get(), "carol"));
             std::strcpy(messages->GetBody(), "hello");
             messages->OnMenuItemClicked(LumoraState::ID_GO);
             return messages;
         },
         false},
        {"the trophy comparison's game lists", 63,
         [&] { return push(new LumoraStateCompare(client.get(), "carol", 12, nullptr)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startService());
        ASSERT_NO_FATAL_FAILURE(fetchLists());
        ASSERT_TRUE(startService(c.request));
        log.clear();
        const size_t before = standin.requests().size();
        LumoraState* screen = c.begin();
        ASSERT_TRUE(test::clientFramesUntil(*client, [&] { return !standin.requestIds(before).empty(); }));
        ASSERT_EQ(standin.requestIds(before), std::vector<int>{c.request});
        ASSERT_TRUE(screen->IsProcess()) << "the screen waits";

        // A row under the ring neither opens nor asks anything.
        tap(ROW_X, ROW_Y);
        for (int i = 0; i < LumoraMenu::PRESS_FRAMES + 2; ++i)
            client->Update();
        EXPECT_TRUE(screen->IsProcess());
        EXPECT_EQ(standin.requestIds(before), std::vector<int>{c.request});

        const lumora::_TouchRect back = screen->GetMenu()->GetItemById(LumoraState::ID_BACK)->GetRect();
        tap(back.x + back.width / 2, back.y + back.height / 2);
        const auto left = [&] {
            if (!c.staysOnTheList)
                return client->GetCurState() == menu;
            return client->GetCurState() == screen && static_cast<Friends*>(screen)->GetView() == Friends::VIEW_LIST;
        };
        // The clock stands still: nothing but the tap can end the wait.
        int frame = 0;
        for (; frame <= LumoraMenu::PRESS_FRAMES + 2 && !left(); ++frame)
            client->Update();
        ASSERT_TRUE(left()) << "still waiting " << frame << " frames after the tap";
        EXPECT_FALSE(anyBusy()) << "the request is given up";

        // Past the request's deadline nothing of it comes back.
        clock.advance(lumora::KorvoWebComponent::REQUEST_TIMEOUT_MS + 1000);
        for (int i = 0; i < 5; ++i)
            client->Update();
        EXPECT_FALSE(replyReachedTheMenu()) << testing::PrintToString(log);
        EXPECT_EQ(LumoraState::m_iKeepFailedCount, 0);
        if (c.staysOnTheList) {
            EXPECT_EQ(static_cast<Friends*>(screen)->GetView(), Friends::VIEW_LIST) << "no error box";
            EXPECT_EQ(standin.requestIds(before), std::vector<int>{c.request});
            client->PopLumoraState(false);
            client->Update();
        }
        ASSERT_EQ(client->GetCurState(), menu);
    }
}

} // namespace
