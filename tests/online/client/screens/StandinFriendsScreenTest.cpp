// The friends screen against the stand-in service: a friend added by name
// goes out as request 59 and the list follows, a good vote goes out with
// r 5 and the list follows its thanks, and the friends' pictures come from
// the service into the cache, where an id that would leave the cache's
// folder names no file.

#include "client/graphics/CGLImage.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/text/StringManager.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// A loopback address of these tests' own.
const char* const kFriendsHost = "127.0.0.51";

// bob's friends in the four online states; carol's picture id would leave
// the cache's folder.
const char kFourStatesStore[] = R"({"friends": {"77": [
  ["1002", "alice", "FR", "4.5,1,9", "120", "1", "Vuz", "9", "FR", "a1", "0"],
  ["1003", "carol", "JP", "2.0,3,4", "30", "2", "", "2", "JP", "../up", "0"],
  ["1004", "dave", "US", "1.0,0,1", "5", "3", "Vuz", "1", "EN", "", "0"],
  ["1005", "erin", "GB", "0.0,0,0", "0", "4", "", "0", "EN", "", "0"]]}})";

class StandinFriendsScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        std::ofstream(folder.path("store.json")) << kFourStatesStore;
        ASSERT_TRUE(standin.start({"--host", kFriendsHost, "--store", folder.path("store.json")}));
        client->Update();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client->LoadStrings();
        g_lmoResourcePath[0] = '\0';
        for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                 LumoraState::m_gl_user, LumoraState::m_gl_userFriend})
            c->SetUID("77");
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        const std::string profile = "f|81|r|s|x|1001|x|bob";
        LumoraState::m_gl_user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
        // The menu opens the screen once the list has arrived.
        lumora::KorvoUserFriend* friends = LumoraState::m_gl_userFriend;
        friends->RegisterObserver(nullptr);
        friends->sendGetUserFriends(0, 0);
        ASSERT_TRUE(test::pumpUntil(*friends, [&] { return !friends->IsBusy(); }));
        ASSERT_EQ(friends->GetFriendsCount(), 4);
        screen = new LumoraStateFriends(client.get(), nullptr);
        client->PushLumoraState(screen);
    }
    void TearDown() override { client.reset(); }

    bool framesUntil(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }

    void touch(int type, int x, int y)
    {
        lumora::_event event{};
        event.type = type;
        event.pressed = type == lumora::_event::TYPE_PRESS;
        event.x = x;
        event.y = y;
        screen->HandleEvent(event);
    }

    // Where in the stand-in's log, from line `from` on, a request starting
    // with the text stands; -1 if nowhere.
    int requestAt(const std::string& start, int from = 0) const
    {
        const std::vector<std::string> lines = standin.requests();
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].find(" " + start) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kFriendsHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    std::unique_ptr<test::TestClient> client = std::make_unique<test::TestClient>();
    LumoraStateFriends* screen = nullptr;
};

TEST_F(StandinFriendsScreen, ANewNameGoesOutAsAFriendRequestAndTheListFollows)
{
    // What the edit screen leaves behind.
    std::strcpy(screen->GetAddFriendName(), "newbie");
    const std::string request = std::string("f|59|i|42|u|77|n|newbie|m|") + lumora::GetString(151, 0) + "|";
    ASSERT_TRUE(framesUntil([&] { return requestAt(request) >= 0; }));
    EXPECT_STREQ(screen->GetAddFriendName(), "");
    ASSERT_TRUE(framesUntil([&] { return requestAt("f|61|", requestAt(request)) >= 0; })) << "the list follows";
    EXPECT_TRUE(framesUntil([&] { return screen->GetView() == LumoraStateFriends::VIEW_LIST; }));
}

TEST_F(StandinFriendsScreen, AGoodVoteGoesOutWithRFiveAndTheListFollowsItsThanks)
{
    touch(lumora::_event::TYPE_PRESS, 200, 58 + 50 + 25);
    touch(lumora::_event::TYPE_RELEASE, 200, 58 + 50 + 25);
    ASSERT_EQ(screen->GetDetailIndex(), 1);
    touch(lumora::_event::TYPE_PRESS, 150, 50);
    ASSERT_TRUE(framesUntil([&] { return screen->GetView() == LumoraStateFriends::VIEW_VOTE; }));
    EXPECT_GE(requestAt("f|67|i|42|u|77|n|carol|"), 0);
    touch(lumora::_event::TYPE_PRESS, 180, 160);
    touch(lumora::_event::TYPE_RELEASE, 180, 160);
    ASSERT_TRUE(framesUntil([&] { return screen->GetView() == LumoraStateFriends::VIEW_MESSAGE; }));
    EXPECT_GE(requestAt("f|68|i|42|u|77|n|carol|r|5|"), 0);
    const int before = static_cast<int>(standin.requests().size());
    touch(lumora::_event::TYPE_RELEASE, 200, 200);
    ASSERT_TRUE(framesUntil([&] { return screen->GetView() == LumoraStateFriends::VIEW_DETAIL; }));
    EXPECT_GE(requestAt("f|61|", before), 0) << "the list follows the thanks";
}

TEST_F(StandinFriendsScreen, PicturesComeFromTheServiceAndOnlySafeIdsAreCached)
{
    ASSERT_TRUE(framesUntil([&] { return screen->AreAllAvatarsLoaded(); }));
    for (int i : {0, 1}) {
        ASSERT_NE(screen->GetAvatar(i), nullptr) << i;
        EXPECT_FALSE(screen->GetAvatar(i)->IsNull()) << i;
    }
    EXPECT_TRUE(screen->GetAvatar(2)->IsNull()) << "no id: no picture";
    EXPECT_TRUE(std::filesystem::exists("Lumora_Data/a1.png"));
    EXPECT_FALSE(std::filesystem::exists("up.png")) << "carol's id names no file outside the cache";
    EXPECT_GE(requestAt("f|101|"), 0);
}

// A folder where a friend's cached picture would be holds no picture: the
// picture is downloaded again and shown, rather than read as an empty file
// and shown as none.
TEST_F(StandinFriendsScreen, AFolderInPlaceOfACachedPictureIsDownloadedAgain)
{
    ASSERT_TRUE(std::filesystem::create_directories("Lumora_Data/a1.png"));
    // The list read anew, as its reply does.
    screen->ChangeFriendCount(4);
    screen->LoadAllFriendAvatar();
    EXPECT_EQ(screen->GetAvatar(0), nullptr) << "not taken from the cache";
    ASSERT_TRUE(framesUntil([&] { return screen->AreAllAvatarsLoaded(); }));
    ASSERT_NE(screen->GetAvatar(0), nullptr);
    EXPECT_FALSE(screen->GetAvatar(0)->IsNull()) << "alice's picture came from the service";
    EXPECT_GE(requestAt("f|101|i|42|u|77|d|a1|"), 0);
}

} // namespace
