// The trophy cabinet: which game each cover position shows, swipes that
// follow the finger and settle on a multiple of 120 within the ends, touches
// that turn the cards or scroll the grid by their first move, taps that
// select a trophy or clear the selection, and the loading of icons and lists
// against the stand-in service.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraGameInfo.h"
#include "client/screens/LumoraStateTrophy.h"
#include "client/screens/TrophyInfo.h"
#include "client/text/StringManager.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "services/korvo/KorvoWebComponent.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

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

using test::touchAt;

// A client with bob's game list, as the menu leaves it before opening the cabinet.
class TrophyScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        client->Update();
        // The menu lies beneath every cabinet pushed later, so it is the screen that Back must
        // bring up again.
        menu = new LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU);
        client->PushLumoraState(menu);
        // This user id is the "u|77" that requestsFrom cuts out of each logged request.
        for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                 LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
                 LumoraState::m_gl_userFriend})
            c->SetUID("77");
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        // Gives the user the name bob, which the requests for owned lists later carry as "n|bob|".
        reply("f|81|r|s|x|1001|x|bob");
    }
    void TearDown() override { client.reset(); }

    static void reply(const std::string& text)
    {
        // No screen hears it: an earlier cabinet may be gone.
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        // Hands the text straight to the component as a service's answer, so no connection is
        // needed.
        LumoraState::m_gl_user->TakeReply(text.c_str(), static_cast<int>(text.size()));
    }

    // A cabinet over n games; its loading never starts, as no frame runs.
    std::unique_ptr<LumoraStateTrophy> cabinet(int games)
    {
        // Ids count from 1 and names from 0: two games give "1^Game 0^0|2^Game 1^1".
        std::string list = "f|63|r|s|";
        for (int i = 0; i < games; ++i)
            list += (i ? "|" : "") + std::to_string(i + 1) + "^Game " + std::to_string(i) + "^" + std::to_string(i);
        reply(list);
        // The list must be in place before the screen is built over it. The screen is not pushed,
        // so the test owns it and sends it events directly.
        return std::make_unique<LumoraStateTrophy>(client.get());
    }

    // One move carries the whole distance and the height never changes, so the touch counts as
    // sideways from its first move.
    static void swipe(LumoraStateTrophy& screen, int dx)
    {
        screen.HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 240, 100));
        screen.HandleEvent(touchAt(lumora::_event::TYPE_HELD, 240 + dx, 100));
        screen.HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 240 + dx, 100));
    }

    // No move between press and release, so nothing can turn it into a drag.
    static void tap(LumoraStateTrophy& screen, int x, int y)
    {
        screen.HandleEvent(touchAt(lumora::_event::TYPE_PRESS, x, y));
        screen.HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, x, y));
    }

    // Declared before the client, and so destroyed after it: the menu screen writes to this log.
    ScreenLog log;
    std::unique_ptr<TestClient> client = std::make_unique<TestClient>();
    LoggedScreen* menu = nullptr;
};

// Even games lie to the right of the first and odd ones to the left: position 2 shows game 4,
// position -2 game 3. At rest the screen's position is 120 times that number, so 240 shows game 4
// as well.
TEST_F(TrophyScreen, CoverPositionsAlternateAroundTheFirstGame)
{
    const int games[] = {3, 1, 0, 2, 4};
    for (int position = -2; position <= 2; ++position)
        EXPECT_EQ(LumoraStateTrophy::GameOfPosition(position), games[position + 2]) << position;

    // Five games: the ends are -240 and 240, and each rest shows its game.
    std::unique_ptr<LumoraStateTrophy> screen = cabinet(5);
    ASSERT_EQ(screen->GetGameCount(), 5);
    // Index 3 is the fourth game, whose id in the list is 4.
    EXPECT_EQ(screen->GetOwned(3).productId, 4);
    // The steps add up on one screen. The second 120 reaches the end at 240 and the third stays
    // there; -360 then leads from 240 to -120.
    const struct {
        int dx, position, game;
    } steps[] = {{120, 120, 2}, {120, 240, 4}, {120, 240, 4}, {-360, -120, 1}, {-120, -240, 3}, {-120, -240, 3},
                 {240, 0, 0}};
    for (const auto& s : steps) {
        swipe(*screen, s.dx);
        EXPECT_EQ(screen->GetPosition(), s.position) << s.dx;
        EXPECT_EQ(screen->GetCurrentGame(), s.game) << s.dx;
        EXPECT_EQ(screen->GetDragOffset(), 0) << s.dx;
    }
}

// The ends follow from the number of games. Four games have game 2 on the right and games 1 and 3
// on the left, so they run from -240 to 120; a single game has both ends at 0. Within them 59
// falls back to 0 and 60, exactly half a card, goes on to 120.
TEST_F(TrophyScreen, AReleaseRoundsHalvesAwayFromZeroWithinTheEnds)
{
    const struct {
        int games, dx, position;
    } cases[] = {{5, 59, 0},   {5, 60, 120},  {5, -59, 0},    {5, -60, -120}, {5, 179, 120},
                 {5, 180, 240}, {5, 1000, 240}, {5, -1000, -240}, {4, 500, 120}, {4, -500, -240},
                 {1, 100, 0},  {1, -100, 0}};
    for (const auto& c : cases) {
        // A new cabinet for each case, so that every distance is measured from position 0.
        std::unique_ptr<LumoraStateTrophy> screen = cabinet(c.games);
        swipe(*screen, c.dx);
        EXPECT_EQ(screen->GetPosition(), c.position) << c.games << " games, " << c.dx;
    }
}

TEST_F(TrophyScreen, ASingleCardFollowsTheFingerAndSpringsBack)
{
    std::unique_ptr<LumoraStateTrophy> screen = cabinet(1);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 200, 100));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 201, 101));
    EXPECT_EQ(screen->GetDragOffset(), 0) << "within the tap's slop";
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 260, 110));
    // The offset counts from the press and not from where the slop was left: 260 - 200 = 60.
    EXPECT_EQ(screen->GetDragOffset(), 60);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 300, 130));
    EXPECT_EQ(screen->GetDragOffset(), 100) << "a sideways touch stays sideways";
    screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 300, 130));
    // A drag of 100 would round to 120, but with one game both ends are 0.
    EXPECT_EQ(screen->GetPosition(), 0);
    EXPECT_EQ(screen->GetDragOffset(), 0);
    EXPECT_EQ(screen->GetCurrentGame(), 0);
}

// No list is loaded in this cabinet, so the numbers come from the tap's place alone. With four
// trophies to a row, (170, 215) is the second column of the second row, 1 * 4 + 1 = 5, and (399,
// 279) the fifth column of the third, 2 * 4 + 4 = 12. A tap outside the area gives -1.
TEST_F(TrophyScreen, ATapSelectsTheTrophyUnderItAndOneOutsideTheGridClearsIt)
{
    std::unique_ptr<LumoraStateTrophy> screen = cabinet(2);
    EXPECT_EQ(screen->GetSelectedTrophy(0), 0) << "the first trophy at the start";
    const struct {
        int x, y, selected;
    } taps[] = {{100, 140, 0}, {170, 215, 5},
                // The tap area reaches a fifth column, which counts on into the next row.
                {399, 279, 12}, {50, 200, -1}, {300, 135, 2}, {300, 100, -1},
                {300, 285, -1}};
    for (const auto& t : taps) {
        tap(*screen, t.x, t.y);
        EXPECT_EQ(screen->GetSelectedTrophy(0), t.selected) << t.x << "," << t.y;
    }
    // All the taps fell on game 0, the current one, so game 1 still has the selection it started
    // with.
    EXPECT_EQ(screen->GetSelectedTrophy(1), 0) << "each game keeps its own selection";
}

// The cabinet against the stand-in: bob's games 1 and 2, game 1 with twelve
// trophies (three rows), game 2 with three.
class StandinTrophyScreen : public TrophyScreen
{
protected:
    void SetUp() override
    {
        // Downloaded icons are saved in this directory, so it has to be there before a cabinet
        // loads. One left by an earlier test is no error.
        std::filesystem::create_directory("Lumora_Data");
        TrophyScreen::SetUp();
    }

    // Game 1 gets the trophies 101 to 112 and game 2 the trophies 7 to 9; bob has won 101 and 105
    // of the first and 7 of the second. The switches let a test make single requests fail.
    bool start(std::vector<std::string> switches = {})
    {
        std::string twelve;
        for (int i = 1; i <= 12; ++i)
            twelve += std::string(i > 1 ? ", " : "") + "[\"" + std::to_string(100 + i) + "\", \"T" +
                      std::to_string(i) + "\", \"d\", \"1\", \"x\"]";
        return startWith("{\"game_trophies\": {\"1\": [" + twelve +
                             "], \"2\": [[\"7\", \"Gold\", \"g\", \"50\", \"x\"], [\"8\", \"Silver\", \"s\", \"25\", \"x\"],"
                             " [\"9\", \"Bronze\", \"b\", \"5\", \"x\"]]},"
                             " \"won_trophies\": {\"bob\": {\"1\": [\"101\", \"105\"], \"2\": [\"7\"]}}}",
                         switches);
    }

    bool startWith(const std::string& store, std::vector<std::string> switches = {})
    {
        std::ofstream(folder.path("store.json")) << store;
        // The fixed switches go in front and the test's own follow them.
        switches.insert(switches.begin(), {"--host", kHost, "--store", folder.path("store.json")});
        return standin.start(switches);
    }

    // The list of games is replied first, because the screen is built over it. After the push the
    // screen is the client's, and the tests do not delete it.
    LumoraStateTrophy* open()
    {
        reply("f|63|r|s|1^Vuz^5|2^Other^1");
        auto* screen = new LumoraStateTrophy(client.get());
        client->PushLumoraState(screen);
        return screen;
    }

    // Loading moves on only as frames run, so a test waits by drawing frames until the condition
    // holds.
    bool framesUntil(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }

    // The requests' ids and keys after the user id, from line `from` on.
    std::vector<std::string> requestsFrom(size_t from) const
    {
        std::vector<std::string> shown;
        const std::vector<std::string> lines = standin.requests();
        for (size_t i = from; i < lines.size(); ++i) {
            // Drops the first word of the line, then the part from " v=" on, then the game and
            // user ids: "f|87|i|42|u|77|p|1|n|bob|" becomes "f|87|p|1|n|bob|". What a line lacks
            // is simply not cut.
            std::string line = lines[i].substr(lines[i].find(' ') + 1);
            line = line.substr(0, line.find(" v="));
            const std::string user = "|i|42|u|77";
            const size_t at = line.find(user);
            if (at != std::string::npos)
                line = line.substr(0, at) + line.substr(at + user.size());
            shown.push_back(line);
        }
        return shown;
    }

    static constexpr const char* kHost = "127.0.0.52";
    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    // Must stay below the folder, whose path it is built from.
    test::KorvoStandin standin{folder.path(".")};
    test::KorvoClock clock{100000};
};

// Request 90 fetches a game's icon, 87 the trophies bob owns in it, 86 all its trophies and 84 a
// trophy's icon. Each kind is finished for both games before the next begins, and 84 is sent only
// for the owned trophies 101, 105 and 7.
TEST_F(StandinTrophyScreen, IconsThenOwnedListsThenFullListsThenOwnedTrophyIconsAllCached)
{
    ASSERT_TRUE(start());
    LumoraStateTrophy* screen = open();
    ASSERT_TRUE(framesUntil([&] { return screen->IsLoadingDone(); }));
    const std::vector<std::string> expected = {"f|90|p|1|", "f|90|p|2|",        "f|87|p|1|n|bob|", "f|87|p|2|n|bob|",
                                               "f|86|p|1|", "f|86|p|2|",        "f|84|t|101|",     "f|84|t|105|",
                                               "f|84|t|7|"};
    EXPECT_EQ(requestsFrom(0), expected);
    EXPECT_EQ(screen->GetFull(0).trophyCount, 12);
    // Twelve trophies at four to a row make three lines; the three of game 2 make one.
    EXPECT_EQ(screen->GetPageLines(0), 3);
    EXPECT_EQ(screen->GetOwned(0).trophyCount, 2);
    EXPECT_EQ(screen->GetPageLines(1), 1);
    for (int game = 0; game < 2; ++game)
        EXPECT_NE(screen->GetOwned(game).icon, nullptr) << game;
    for (const char* name : {"Game-1.png", "Game-2.png", "Trophy-101.png", "Trophy-105.png", "Trophy-7.png"})
        EXPECT_TRUE(std::filesystem::exists(std::string("Lumora_Data/") + name)) << name;

    // A second visit asks only for the lists.
    client->PopLumoraState(true);
    client->Update();
    // Counted once the first cabinet is gone, so that only the second visit's requests lie after
    // it.
    const size_t before = standin.requests().size();
    LumoraStateTrophy* again = open();
    ASSERT_TRUE(framesUntil([&] { return again->IsLoadingDone(); }));
    // The five icons now come from their files, which leaves four of the nine requests.
    EXPECT_EQ(requestsFrom(before), (std::vector<std::string>{"f|87|p|1|n|bob|", "f|87|p|2|n|bob|", "f|86|p|1|",
                                                              "f|86|p|2|"}));
}

TEST_F(StandinTrophyScreen, AFailedIconIsSkippedAndAFailedOwnedListStopsTheLoading)
{
    ASSERT_TRUE(start({"--refuse", "90", "--refuse", "84"}));
    LumoraStateTrophy* screen = open();
    ASSERT_TRUE(framesUntil([&] { return screen->IsLoadingDone(); }));
    EXPECT_EQ(screen->GetOwned(0).icon, nullptr) << "the card keeps its loading animation";
    // Two game icons, two owned lists, two full lists and three trophy icons: a refused icon
    // neither ends the loading nor is asked for again.
    EXPECT_EQ(requestsFrom(0).size(), 9u) << "every icon is asked for once";

    // Game icons are served this time. They are requested once more, since the refused ones left
    // no file to read.
    ASSERT_TRUE(start({"--refuse", "87"}));
    client->PopLumoraState(true);
    client->Update();
    std::filesystem::remove(standin.logPath());
    LumoraStateTrophy* stopped = open();
    ASSERT_TRUE(framesUntil([&] { return stopped->IsLoadingStopped(); }));
    // Further frames give a loading that had not really stopped the chance to send its next
    // request.
    for (int i = 0; i < 50; ++i)
        client->Update();
    // The refusal for game 1 ends it all: neither game 2's owned list nor a full list is asked
    // for.
    EXPECT_EQ(requestsFrom(0), (std::vector<std::string>{"f|90|p|1|", "f|90|p|2|", "f|87|p|1|n|bob|"}));
    EXPECT_EQ(stopped->GetFull(0).trophyCount, 0);
}

// A list that gets no answer, or a connection that ends without one, stops
// the loading with the words every screen shows for it, over the cards; a
// release takes them away and Back leaves as ever.
TEST_F(StandinTrophyScreen, ListsThatGetNoAnswerSaySoAndBackLeaves)
{
    const struct {
        const char* what;
        std::vector<std::string> switches;
        int list;
        int code;
    } cases[] = {
        {"owned list silent", {"--silent", "87"}, 87, LumoraState::CODE_TIMEOUT},
        {"full list silent", {"--silent", "86"}, 86, LumoraState::CODE_TIMEOUT},
        {"owned list closed unanswered", {"--close-early", "87"}, 87, LumoraState::CODE_NETWORK_ERROR},
        {"full list closed unanswered", {"--close-early", "86"}, 86, LumoraState::CODE_NETWORK_ERROR},
    };
    // The path points at the game's directory only while the strings are loaded, and is emptied
    // again for whatever is read later.
    std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    client->LoadStrings();
    g_lmoResourcePath[0] = '\0';
    // Checks that the strings were really loaded; the comparisons of the box's text below would
    // otherwise prove little.
    ASSERT_STREQ(LumoraState::GetErrorString(LumoraState::CODE_TIMEOUT), "The service did not answer in time.");
    // The network errors here count toward the lost-connection screen.
    LumoraState::m_iKeepFailedCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(c.switches));
        // Each round starts with an empty log, so the wait below cannot be met by a request of the
        // round before.
        std::filesystem::remove(standin.logPath());
        LumoraStateTrophy* screen = open();
        // Waits until the list in question is the latest request, which means it has been sent and
        // its answer is what the screen waits for. The check for an empty list has to come before
        // back().
        ASSERT_TRUE(framesUntil([&] {
            const std::vector<int> ids = standin.requestIds();
            return !ids.empty() && ids.back() == c.list;
        }));
        if (c.code == LumoraState::CODE_TIMEOUT) {
            // The clock stands still, so these frames cannot bring on the time-out, however long
            // they take.
            for (int i = 0; i < 5; ++i)
                client->Update();
            EXPECT_FALSE(screen->IsErrorShown()) << "nothing to say before the time-out";
            // One millisecond past the deadline. The closed connections need no such push: their
            // error comes with the frames.
            clock.advance(lumora::KorvoWebComponent::REQUEST_TIMEOUT_MS + 1);
        }
        ASSERT_TRUE(framesUntil([&] { return screen->IsErrorShown(); }));
        EXPECT_TRUE(screen->IsLoadingStopped());
        EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), lumora::GetString(LumoraState::STRING_ERROR_TITLE, 0));
        EXPECT_STREQ(screen->GetMessageBox()->GetText(), LumoraState::GetErrorString(c.code));
        // The box is drawn over the cards.
        client->Graphics()->regions.clear();
        client->Update();
        // The regions were cleared just before, so this counts a single frame; the frame without
        // the box is counted the same way and must have fewer.
        const size_t withBox = client->Graphics()->regions.size();
        screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 240, 160));
        EXPECT_TRUE(screen->IsErrorShown()) << "a press leaves it";
        screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 240, 160));
        EXPECT_FALSE(screen->IsErrorShown());
        client->Graphics()->regions.clear();
        client->Update();
        EXPECT_LT(client->Graphics()->regions.size(), withBox) << "the box is gone";

        // Leaves the menu on top, from where the next round opens its own cabinet.
        screen->OnMenuItemClicked(LumoraState::ID_BACK);
        client->Update();
        EXPECT_EQ(client->GetCurState(), menu);
    }
}

TEST_F(StandinTrophyScreen, TheFirstMoveTurnsTheCardsOrScrollsAGridOfMoreThanTwoRows)
{
    ASSERT_TRUE(start());
    LumoraStateTrophy* screen = open();
    // The number of rows comes from the full list, so the grid can scroll only after loading.
    ASSERT_TRUE(framesUntil([&] { return screen->IsLoadingDone(); }));

    // Down on the grid of game 0 (three rows): the grid scrolls, the cards stay.
    screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 200, 200));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 201, 180));
    // The first move goes 1 across and 20 up, so the touch belongs to the grid: 180 - 200 = -20.
    EXPECT_EQ(screen->GetGridScroll(0), -20);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 260, 100));
    // Two rows of 74 are in view and three make 222, so the scroll ends at 148 - 222 = -74, though
    // the finger has moved by -100.
    EXPECT_EQ(screen->GetGridScroll(0), 148 - 3 * 74) << "held within its end";
    EXPECT_EQ(screen->GetDragOffset(), 0);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 260, 100));
    EXPECT_EQ(screen->GetPosition(), 0);
    EXPECT_EQ(screen->GetSelectedTrophy(0), 0) << "a drag is no tap";

    // The thumb's square, at the top of the track at the end of the grid.
    screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 385, 260));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 385, 136));
    // The track works against the finger: the same move up on the grid itself would have kept it
    // at -74, while here it leads back to the top.
    EXPECT_EQ(screen->GetGridScroll(0), 0);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 385, 136));

    // Sideways first: the cards turn, even on the grid.
    screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 200, 200));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 230, 190));
    // 30 across against 10 up makes the touch sideways; the later move down by 30 does not hand it
    // over to the grid.
    EXPECT_EQ(screen->GetDragOffset(), 30);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 330, 230));
    EXPECT_EQ(screen->GetGridScroll(0), 0);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 330, 230));
    // A drag of 130 would round to 120, but two games run only from -120 to 0.
    EXPECT_EQ(screen->GetPosition(), 0) << "two games: the first card is the right end";

    // Game 1's grid has one row: a downward drag scrolls nothing.
    swipe(*screen, -120);
    ASSERT_EQ(screen->GetCurrentGame(), 1);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_PRESS, 200, 200));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 200, 150));
    screen->HandleEvent(touchAt(lumora::_event::TYPE_HELD, 200, 140));
    EXPECT_EQ(screen->GetGridScroll(1), 0);
    // The touch is still taken as a downward one, so it does not turn the cards either.
    EXPECT_EQ(screen->GetDragOffset(), 0);
    screen->HandleEvent(touchAt(lumora::_event::TYPE_RELEASE, 200, 140));
}

// Replies 86 and 87 with records of any length: each trophy keeps its id and
// points, and only its long texts are cut, between characters.
TEST_F(StandinTrophyScreen, LongTrophyRecordsKeepTheirPointsInTheFullAndOwnedLists)
{
    // Repeats a number of times, not up to a size: 1000 three-byte and 1500 two-byte characters
    // both make 3000 bytes once the escapes are read.
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    // JSON escapes: the service sends them as UTF-8 (3 and 2 bytes).
    const std::string store = "{\"game_trophies\": {\"1\": ["
                              "[\"11\", \"Short\", \"s\", \"300\", \"x\"], "
                              "[\"12\", \"" + std::string(300, 'n') + "\", \"" + std::string(300, 'd') + "\", \"100\", \"x\"], "
                              "[\"13\", \"" + repeated("\\u6f22", 1000) + "\", \"" + repeated("\\u00e9", 1500) +
                              "\", \"200\", \"x\"]], \"2\": [[\"7\", \"Gold\", \"g\", \"50\", \"x\"]]},"
                              " \"won_trophies\": {\"bob\": {\"1\": [\"12\", \"13\"], \"2\": [\"7\"]}}}";
    // Bob has won 12 and 13, the two long records, so the owned list has to cut them just as the
    // full one does.
    ASSERT_TRUE(startWith(store));
    LumoraStateTrophy* screen = open();
    ASSERT_TRUE(framesUntil([&] { return screen->IsLoadingDone(); }));
    const std::string kanji = "\xE6\xBC\xA2";
    const std::string eAcute = "\xC3\xA9";
    // Of the 127 bytes there is room for, 42 three-byte characters or 63 two-byte ones fill 126;
    // one more would be split.
    const struct {
        int id, value;
        std::string name, description;
    } full[] = {{11, 300, "Short", "s"},
                {12, 100, std::string(TrophyInfo::FIELD_ROOM - 1, 'n'), std::string(TrophyInfo::FIELD_ROOM - 1, 'd')},
                {13, 200, repeated(kanji, 42), repeated(eAcute, 63)}};
    // The lists are references into the open screen. `first` is where each begins in `full`: the
    // owned list lacks trophy 11, so it starts at 1 and has 3 - 1 = 2 records.
    const struct {
        const char* reply;
        const LumoraGameInfo& list;
        int first;
    } replies[] = {{"86", screen->GetFull(0), 0}, {"87", screen->GetOwned(0), 1}};
    for (const auto& r : replies) {
        // Has to hold before the loop, which uses the count to index both the list and `full`.
        ASSERT_EQ(r.list.trophyCount, 3 - r.first) << r.reply;
        for (int i = 0; i < r.list.trophyCount; ++i) {
            const TrophyInfo& t = r.list.trophies[i];
            const auto& e = full[r.first + i];
            EXPECT_EQ(t.id, e.id) << r.reply << " " << i;
            EXPECT_EQ(t.value, e.value) << r.reply << " " << i;
            EXPECT_EQ(t.name, e.name) << r.reply << " " << i;
            EXPECT_EQ(t.description, e.description) << r.reply << " " << i;
            EXPECT_STREQ(t.text, "x") << r.reply << " " << i;
        }
    }
}

} // namespace
