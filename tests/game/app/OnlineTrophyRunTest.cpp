// The real game in the online client after a remembered sign-in, with the
// stand-in service and a chat server started by the run: the trophy cabinet
// at rest, mid-swipe and with a trophy selected, then the friends list,
// carol's card and the trophy comparison with her: the games both have with
// their icons, and one game's trophies marked for both. Pictures are left in
// the tests' output folder to be looked at.

#include "client/app/CLumora.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
// The second trophy of the second game's grid.
const char* const GRID_CELL = " 200 160\n";
const char* const COMPARE_BUTTON = " 359 274\n";
// The first row of the common games.
const char* const FIRST_GAME = " 150 180\n";

// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char* const TROPHY_HOST = "127.0.0.42";

// bob has five games, two of them also carol's at other positions in her list.
const char TROPHY_STORE[] = R"({"games": [["1", "Vuz", "5"], ["2", "Other", "1"], ["4", "Rally", "3"],
                                   ["5", "Rocket", "2"], ["6", "Maze", "0"]]})";

TEST(ProsodyTrophyRun, TheCabinetMidSwipeAndTheComparisonWithCarol)
{
    TempDir dir;
    stageOnlineGame(dir, TROPHY_HOST);
    dir.write("store.json", TROPHY_STORE);
    // bob owns the trophy file too.
    ASSERT_TRUE(rememberBob(dir));
    {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.root());
        ASSERT_EQ(CLumora::BindTrophyAccount(1001), 1);
        std::filesystem::current_path(here);
    }

    ProsodyServer prosody(TempDir::outputDir() + "/online_trophy_prosody", TROPHY_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, TROPHY_HOST, {"--store", dir.path("store.json")}));

    const std::vector<std::string> pictures = {"online_trophy_cabinet.png", "online_trophy_swipe.png",
                                               "online_trophy_selected.png", "online_trophy_friends.png",
                                               "online_trophy_card.png", "online_compare_games.png",
                                               "online_compare_trophies.png"};
    removePictures(pictures);
    // The comparison is a screen of the friends' kind.
    const int FRIENDS = LumoraState::STATE_FRIENDS;
    const int TROPHIES = LumoraState::STATE_TROPHY;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(8000, TROPHY_TILE) + waitOnline(12000, TROPHIES) + shotAt(12000, "online_trophy_cabinet.png") +
        // A finger dragging the cards half a step to the left, photographed
        // before it lets go; the release carries on to the next card.
        "at 12500 down 0 330 100\nat 12600 move 0 310 101\nat 12700 move 0 290 102\nat 12800 move 0 270 102\n" +
        shotAt(13000, "online_trophy_swipe.png") + "at 13200 up 0 270 102\n" +
        tap(14500, GRID_CELL, 120) + waitOnline(15500, TROPHIES) + shotAt(15500, "online_trophy_selected.png") +
        tap(16000, BACK) + waitOnline(18000, LumoraState::STATE_MENU) + tap(18000, FRIENDS_TILE) +
        waitOnline(21000, FRIENDS) + shotAt(21000, "online_trophy_friends.png") + tap(21500, CAROL_ROW, 120) +
        waitOnline(23000, FRIENDS) + shotAt(23000, "online_trophy_card.png") + tap(23500, COMPARE_BUTTON) +
        waitOnline(28000, FRIENDS) + shotAt(28000, "online_compare_games.png") + tap(28500, FIRST_GAME, 120) +
        waitOnline(32000, FRIENDS) + shotAt(32000, "online_compare_trophies.png") + tap(32500, BACK) +
        waitOnline(34000, FRIENDS) + tap(34000, BACK) + waitOnline(35000, FRIENDS) +
        shotAt(35000, "online_compare_end.png");
    dir.write("online.run", script);
    const GameRun run = runOnlineGame(dir);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    auto asked = [&](const std::string& request) {
        for (const std::string& line : standin.requests())
            if (line.find(request) != std::string::npos)
                return true;
        return false;
    };
    // The cabinet loaded every game's icon and lists, and the owned trophies' icons.
    for (const char* request : {"f|90|i|42|u|77|p|6|", "f|87|i|42|u|77|p|6|n|bob|", "f|86|i|42|u|77|p|6|",
                                "f|84|i|42|u|77|t|7|"})
        EXPECT_TRUE(asked(request)) << request;
    // The comparison asked for carol's games and her trophies of both common games.
    for (const char* request : {"f|63|i|42|u|77|d|0|l|0|n|carol|", "f|87|i|42|u|77|p|1|n|carol|",
                                "f|87|i|42|u|77|p|2|n|carol|"})
        EXPECT_TRUE(asked(request)) << request;
    for (const char* cached : {"Game-1.png", "Game-6.png", "Trophy-5.png", "Trophy-2.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.path(std::string("Lumora_Data/") + cached))) << cached;
}

} // namespace
