// The trophy comparison with a friend against the stand-in service: the
// chain of game lists, won and full trophy lists and icons, each player's own
// figures for a game at different list positions, the own list kept for a
// second comparison, icons from the cache, failing icons and lists.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraGameInfo.h"
#include "client/screens/LumoraStateCompare.h"
#include "client/screens/TrophyInfo.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using test::LoggedScreen;
using test::ScreenLog;
using test::TestClient;

// A loopback address of these tests' own.
const char* const kCompareHost = "127.0.0.52";

using test::touchAt;

class StandinCompareScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        // The count is static and outlives a test, so failures left by an earlier one would
        // otherwise be carried into this one.
        LumoraState::m_iKeepFailedCount = 0;
        client->Update();
        // The resource path is one global buffer. It points at the game's folder only while the
        // strings load and is emptied again straight after, so later reads in the test do not go
        // there.
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client->LoadStrings();
        g_lmoResourcePath[0] = '\0';
        // The card lies under every comparison screen, which gives leaving a known place to come
        // back to: tests compare GetCurState() with this pointer.
        card = new LoggedScreen(client.get(), log, "card", LumoraState::STATE_FRIENDS);
        client->PushLumoraState(card);
        test::serviceSignedInAsBob();
        client->Update();
    }
    // The client goes first, while the log its screens hold and the service it talks to still
    // exist.
    void TearDown() override { client.reset(); }

    bool start(std::vector<std::string> switches = {})
    {
        // The list is taken by value, so putting the host in front leaves the caller's switches
        // alone. The host has to be the one in the folder's KorvoURL, or the client would not
        // reach this service.
        switches.insert(switches.begin(), {"--host", kCompareHost});
        return standin.start(switches);
    }

    bool startWithStore(const std::string& json, std::vector<std::string> switches = {})
    {
        const std::string path = folder.path("store.json");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the service is started on it. The service ends up with --host, then --store, then
        // the caller's switches.
        std::ofstream(path) << json;
        switches.insert(switches.begin(), {"--store", path});
        return start(switches);
    }

    LumoraStateCompare* open()
    {
        // The service has to be running already, since the frame below may send the first request.
        // The pointer is good only as long as the screen stays on the client's stack.
        auto* compare = new LumoraStateCompare(client.get(), "carol", 12, nullptr);
        client->PushLumoraState(compare);
        client->Update();
        return compare;
    }

    // Client frames until `done` holds, 5 s of real time at most.
    bool framesUntil(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }

    // Frames until the user component has nothing in flight.
    bool settled()
    {
        // The second wait begins only once the first has found the component idle, and running out
        // of time in either gives false.
        return framesUntil([] { return !LumoraState::m_gl_user->IsBusy(); }) &&
               framesUntil([] { return !LumoraState::m_gl_user->IsBusy(); });
    }

    // The requests since `from`, as their text up to the user id's end cut off.
    std::vector<std::string> requestsFrom(size_t from) const
    {
        std::vector<std::string> shown;
        const std::vector<std::string> lines = standin.requests();
        for (size_t i = from; i < lines.size(); ++i) {
            // The log line is cut down in three steps: all up to the first space goes, then all
            // from " v=", then the user part. So "f|63|i|42|u|77|d|0|l|0|" is shown as
            // "f|63|d|0|l|0|", the 42 being the GGI in the folder's settings. A line lacking one
            // of these marks passes that step unchanged.
            std::string line = lines[i].substr(lines[i].find(' ') + 1);
            line = line.substr(0, line.find(" v="));
            const std::string user = "|i|42|u|77|";
            const size_t at = line.find(user);
            if (at != std::string::npos)
                line = line.substr(0, at) + "|" + line.substr(at + user.size());
            shown.push_back(line);
        }
        return shown;
    }

    void tap(LumoraStateCompare* compare, int x, int y)
    {
        compare->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, x, y));
        compare->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, x, y));
    }

    static bool cached(const char* name) { return std::filesystem::exists(std::string("Lumora_Data/") + name); }

    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kCompareHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    test::KorvoClock clock{100000};
    ScreenLog log;
    std::unique_ptr<TestClient> client = std::make_unique<TestClient>();
    LoggedScreen* card = nullptr;
};

TEST_F(StandinCompareScreen, CommonGamesAtOtherPositionsShowEachPlayersOwnFigures)
{
    ASSERT_TRUE(start());
    LumoraStateCompare* compare = open();
    EXPECT_TRUE(compare->IsProcess()) << "waits for the lists";
    ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    // The common list appears before the icons have arrived, so the icon checks below need this
    // further wait.
    ASSERT_TRUE(settled());

    // bob has games 1 and 2; carol has 3, 2 and 1. The rows keep bob's order.
    ASSERT_EQ(compare->GetCommonCount(), 2);
    EXPECT_EQ(compare->GetList(1).Count(), 2);
    // Vuz is first in bob's list and last in carol's, and the two players' figures differ in both
    // rows, so a record taken by list position or from the wrong player shows up. The last column
    // counts trophies won by either: for Vuz 2 + 2 less the one both have is 3, for Other 1 + 0 is
    // 1.
    const struct {
        const char* name;
        int ownFigure, ownWon, friendFigure, friendWon, total, shown;
    } rows[] = {{"Vuz", 5, 2, 2, 2, 3, 3}, {"Other", 1, 1, 4, 0, 3, 1}};
    for (int i = 0; i < 2; ++i) {
        const LumoraGameInfo* game = compare->GetCommonGame(i);
        const LumoraGameInfo* own = compare->GetOwnRecord(i);
        const LumoraGameInfo* other = compare->GetFriendRecord(i);
        ASSERT_TRUE(game && own && other) << i;
        EXPECT_STREQ(game->name, rows[i].name) << i;
        EXPECT_EQ(own->trophyFigure, rows[i].ownFigure) << i;
        EXPECT_EQ(own->trophyCount, rows[i].ownWon) << i;
        EXPECT_EQ(other->trophyFigure, rows[i].friendFigure) << i;
        EXPECT_EQ(other->trophyCount, rows[i].friendWon) << i;
        EXPECT_EQ(compare->GetTrophyTotal(i), rows[i].total) << i;
        EXPECT_EQ(compare->GetShownCount(i), rows[i].shown) << i;
        EXPECT_NE(game->icon, nullptr) << i;
    }
    // The order is part of the check: both game lists, the won trophies of bob and then carol game
    // by game, the full trophy lists, and the icons last. Carol's game 3 is not common, so nothing
    // is asked about it.
    const std::vector<std::string> expected = {
        "f|63|d|0|l|0|",          "f|63|d|0|l|0|n|carol|", "f|87|p|1|n|bob|", "f|87|p|1|n|carol|",
        "f|87|p|2|n|bob|",        "f|87|p|2|n|carol|",     "f|86|p|1|",       "f|86|p|2|",
        "f|90|p|1|",              "f|90|p|2|"};
    EXPECT_EQ(requestsFrom(0), expected);
    EXPECT_TRUE(cached("Game-1.png"));
    EXPECT_TRUE(cached("Game-2.png"));
}

TEST_F(StandinCompareScreen, ASecondScreenFetchesTheOwnListAgainAndTakesIconsFromTheCache)
{
    ASSERT_TRUE(start());
    LumoraStateCompare* first = open();
    ASSERT_TRUE(framesUntil([&] { return first->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(first->HasOwnGames());
    EXPECT_EQ(first->GetOwnGameCount(), 2);
    // Back on the common list leaves the whole screen, and the next frame is run before the card
    // is looked for. The first screen's pointer is not used after this.
    first->OnMenuItemClicked(LumoraState::ID_BACK);
    client->Update();
    ASSERT_EQ(client->GetCurState(), card) << "back leaves for the card";

    // The own list lives with its screen: a later one (perhaps after a new
    // sign-in) asks again, once, and never sees the old list.
    const size_t before = standin.requests().size();
    // Only one frame has run when HasOwnGames() is asked, so a list handed on from the first
    // screen would be seen here.
    LumoraStateCompare* second = open();
    EXPECT_FALSE(second->HasOwnGames());
    ASSERT_TRUE(framesUntil([&] { return second->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_TRUE(settled());
    // These are the first visit's requests without the two for icons. The icons checked below
    // therefore come from the files the first screen stored.
    const std::vector<std::string> expected = {"f|63|d|0|l|0|",    "f|63|d|0|l|0|n|carol|", "f|87|p|1|n|bob|",
                                               "f|87|p|1|n|carol|", "f|87|p|2|n|bob|",      "f|87|p|2|n|carol|",
                                               "f|86|p|1|",         "f|86|p|2|"};
    EXPECT_EQ(requestsFrom(before), expected) << "the own list once and no icon request";
    EXPECT_EQ(second->GetOwnGameCount(), 2);
    EXPECT_NE(second->GetCommonGame(0)->icon, nullptr);
    EXPECT_NE(second->GetCommonGame(1)->icon, nullptr);
}

TEST_F(StandinCompareScreen, FriendsWithoutACommonGameGetAnEmptyList)
{
    // Product ids that are not numbers read 0, which bob's games do not have.
    ASSERT_TRUE(startWithStore(R"({"user_games": {"carol": [["x1", "Junk", "3"], ["9", "Nine", "1"]]}})"));
    LumoraStateCompare* compare = open();
    ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(compare->GetCommonCount(), 0);
    EXPECT_EQ(compare->GetList(1).Count(), 0);
    // With no common game the chain ends after the two game lists: no trophy list and no icon is
    // asked for.
    EXPECT_EQ(requestsFrom(0), (std::vector<std::string>{"f|63|d|0|l|0|", "f|63|d|0|l|0|n|carol|"}));
    // A tap on the empty rows opens nothing.
    tap(compare, 200, 180);
    // The tap at y 180 falls where row 0 would be, so a missing check against the row count would
    // open the detail view.
    EXPECT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_COMMON);
}

TEST_F(StandinCompareScreen, AFriendsNamePastFifteenBytesIsCutBetweenCharacters)
{
    ASSERT_TRUE(start());
    auto* compare = new LumoraStateCompare(client.get(), "abcdefghijklmnopqrst", 0, nullptr);
    client->PushLumoraState(compare);
    EXPECT_STREQ(compare->GetFriendName(), "abcdefghijklmno");
    // Waiting for two logged requests makes index 1 below valid. It is the friend's game list, and
    // it shows that the cut name is also the one sent.
    ASSERT_TRUE(framesUntil([&] { return requestsFrom(0).size() >= 2; }));
    EXPECT_EQ(requestsFrom(0)[1], "f|63|d|0|l|0|n|abcdefghijklmno|");
    // Fifteen bytes end inside the second of these three-byte characters.
    auto* multibyte = new LumoraStateCompare(client.get(), "ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", 0,
                                             nullptr);
    client->PushLumoraState(multibyte);
    // The name is 16 bytes long and its last character takes bytes 14 to 16. A cut at 15 would
    // leave two thirds of it, so the whole character is dropped and 13 bytes remain.
    EXPECT_STREQ(multibyte->GetFriendName(), "ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5");
}

TEST_F(StandinCompareScreen, AProductIdThatIsNoNumberReadsZero)
{
    ASSERT_TRUE(startWithStore(R"({"games": [["1", "Vuz", "5"], ["0", "Zero", "1"]],
                                   "user_games": {"carol": [["x1", "Junk", "3"]]}})"));
    LumoraStateCompare* compare = open();
    ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_EQ(compare->GetCommonCount(), 1);
    // Carol's "x1" reads 0 and so pairs with bob's product 0. The row takes its name from bob's
    // record, not carol's "Junk", while the figure 3 below is hers.
    EXPECT_STREQ(compare->GetCommonGame(0)->name, "Zero");
    EXPECT_EQ(compare->GetFriendRecord(0)->trophyFigure, 3);
}

TEST_F(StandinCompareScreen, AGamesTrophiesAreThoseEitherPlayerWonWithTheirIconsCached)
{
    ASSERT_TRUE(startWithStore(R"({"won_trophies": {"bob": {"1": ["1", "5"], "2": []},
                                                    "carol": {"1": ["2", "5"], "2": []}}})"));
    LumoraStateCompare* compare = open();
    ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_TRUE(settled());
    // Taken after the game icons have settled, so that only requests caused by the taps are
    // counted.
    const size_t before = standin.requests().size();

    // Row 0 lies at y 169..199.
    tap(compare, 200, 175);
    ASSERT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_DETAIL);
    EXPECT_EQ(compare->GetSelectedGame(), 0);
    // Bob won 1 and 5, carol 2 and 5. Trophy 5 is counted once, which leaves 1, 2 and 5.
    EXPECT_EQ(compare->GetList(2).Count(), 3);
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsFrom(before), (std::vector<std::string>{"f|84|t|1|", "f|84|t|2|", "f|84|t|5|"}));
    for (const char* name : {"Trophy-1.png", "Trophy-2.png", "Trophy-5.png"})
        EXPECT_TRUE(cached(name)) << name;
    const LumoraGameInfo* game = compare->GetCommonGame(0);
    for (int t = 0; t < game->trophyCount; ++t)
        EXPECT_NE(game->trophies[t].icon, nullptr) << t;

    // Back to the games; the second game's trophies nobody won: an empty view.
    compare->OnMenuItemClicked(LumoraState::ID_BACK);
    // Back from the detail view only returns to the list; the screen itself stays open.
    EXPECT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_COMMON);
    // Row 0 ends at y 199, so 205 lies in the second row.
    tap(compare, 200, 205);
    ASSERT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_DETAIL);
    EXPECT_EQ(compare->GetSelectedGame(), 1);
    EXPECT_EQ(compare->GetList(2).Count(), 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsFrom(before).size(), 3u) << "no icon for trophies nobody has";
}

TEST_F(StandinCompareScreen, FailingIconsKeepLoadingWhileTheRestLoadWithoutABox)
{
    const struct {
        const char* store;
        std::vector<std::string> switches;
        bool firstIcon;
    } cases[] = {
        // Refused: no icon at all, and no box.
        {"{}", {"--refuse", "90"}, false},
        // A reply too short for its framing gives no picture; the next game's still loads.
        {R"({"game_icons": {"1": "", "2": "iVBORw0KGgo="}})", {}, false},
    };
    for (const auto& c : cases) {
        // Icons stored by an earlier case would be taken from the cache and hide the failure, so
        // each case begins with an empty folder.
        std::filesystem::remove_all("Lumora_Data");
        std::filesystem::create_directory("Lumora_Data");
        ASSERT_TRUE(startWithStore(c.store, c.switches));
        LumoraStateCompare* compare = open();
        ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
        ASSERT_TRUE(settled());
        // A message box would have changed the sub state to SUB_MESSAGE, so still being on the
        // common list after the icons are done shows that none came up.
        EXPECT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_COMMON) << c.store;
        EXPECT_EQ(compare->GetCommonGame(0)->icon != nullptr, c.firstIcon) << c.store;
        EXPECT_FALSE(cached("Game-1.png")) << c.store;
        const std::vector<std::string> sent = requestsFrom(0);
        // Exactly one request: the failure of game 1's icon neither stops the one for game 2 nor
        // has it sent twice.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "f|90|p|2|"), 1) << c.store << ": the next icon is asked for";
        compare->OnMenuItemClicked(LumoraState::ID_BACK);
        client->Update();
        // requestsFrom(0) reads the log from its start, so the log is removed to keep this case's
        // requests out of the next case's count.
        std::filesystem::remove(standin.logPath());
    }
}

TEST_F(StandinCompareScreen, AFailedListShowsTheBoxWhoseReleaseLeavesForTheCard)
{
    // One turn for each kind of list in the chain: the game lists, the won trophies and the full
    // trophy lists. The part after the colon is the error code the service answers with, and the
    // box must show that code's text.
    for (const char* refused : {"63", "87", "86"}) {
        ASSERT_TRUE(start({"--refuse", std::string(refused) + ":47"}));
        LumoraStateCompare* compare = open();
        ASSERT_TRUE(framesUntil([&] { return compare->GetSubState() == LumoraStateCompare::SUB_MESSAGE; }))
            << refused;
        EXPECT_STREQ(compare->GetMessageBox()->GetText(), LumoraState::GetErrorString(47)) << refused;
        compare->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 240, 160));
        EXPECT_EQ(compare->GetSubState(), LumoraStateCompare::SUB_MESSAGE) << "only a release leaves the box";
        compare->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 240, 160));
        // The screen is gone only after a frame has run, so the current state is compared after
        // this update.
        client->Update();
        EXPECT_EQ(client->GetCurState(), card) << refused;
    }
}

} // namespace
