// The real game in the online client after a remembered sign-in, with the
// stand-in service (bob's reputation 3.5) and a chat server started by the
// test: the menu with the three stars the profile's whole reputation gives,
// the reputation detail a press on the stars opens, and the menu with the
// fourth star the reputation reply lit; back to the main menu. Pictures are
// left in the tests' output folder to be looked at.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const MENU_STARS = " 180 80\n";

// The stand-in listens on an address of its own.
const char* const MENU_STARS_HOST = "127.0.0.62";

TEST(ProsodyMenuStarsRun, ThreeStarsAfterTheSignInTheDetailAndFourStarsAfterIt)
{
    TempDir dir;
    stageOnlineGame(dir, MENU_STARS_HOST);
    ASSERT_TRUE(rememberBob(dir));
    ProsodyServer prosody(TempDir::outputDir() + "/online_menu_stars_prosody", MENU_STARS_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, MENU_STARS_HOST));

    const std::vector<std::string> pictures = {"online_menu_three_stars.png", "online_menu_reputation.png",
                                               "online_menu_four_stars.png", "online_menu_stars_end.png"};
    removePictures(pictures);
    // A press closes the detail: the stars' press is held over it. The
    // detail opens with the reputation's reply.
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        shotAt(7500, pictures[0]) + tap(8000, MENU_STARS) + waitOnline(9500, LumoraState::STATE_MENU) +
        shotAt(9500, pictures[1]) + tap(10000, MENU_STARS) + shotAt(11000, pictures[2]) + tap(11500, BACK) +
        waitState(14000, STATE_MAIN_MENU) + shotAt(14000, pictures[3]);
    dir.write("online.run", script);
    const GameRun run = runOnlineGame(dir);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // The reputation was asked for once, after the sign-in's profile.
    const std::vector<int> ids = standin.requestIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 15);
    std::vector<int> afterChain;
    bool chatDone = false;
    for (int id : ids) {
        if (chatDone)
            afterChain.push_back(id);
        chatDone = chatDone || id == 88;
    }
    EXPECT_EQ(afterChain, (std::vector<int>{67, 17})) << "the detail's reputation, then the sign-out";
    const size_t online = run.errors.find(" now 10 ");
    ASSERT_NE(std::string::npos, online) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(" now 3 ", online)) << run.errors;
}

} // namespace
