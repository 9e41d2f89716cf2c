// The real game in the online client after a remembered sign-in, with the
// stand-in service and a chat server started by the test: the profile's
// password page with a password typed into its first box, then, after
// switching the account, the forgotten-password page with a name typed into
// its box, and back to the main menu. Pictures are left in the tests' output
// folder to be looked at.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const SWITCH_TILE = " 434 45\n";
const char* const CHANGE_PASSWORD = " 421 186\n";
const char* const OLD_PASSWORD_FIELD = " 240 110\n";
const char* const FORGOTTEN = " 439 281\n";
const char* const FORGOTTEN_NAME_FIELD = " 240 146\n";

// The stand-in listens on an address of its own.
const char* const FIELD_BOX_HOST = "127.0.0.61";

TEST(ProsodyFieldBoxRun, ThePasswordPageAndTheForgottenPageShowTheirTypedTextsInTheirBoxes)
{
    TempDir dir;
    stageOnlineGame(dir, FIELD_BOX_HOST);
    ASSERT_TRUE(rememberBob(dir));
    ProsodyServer prosody(TempDir::outputDir() + "/online_field_box_prosody", FIELD_BOX_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, FIELD_BOX_HOST));

    const std::vector<std::string> pictures = {"online_password_page.png", "online_forgotten_page.png",
                                               "online_field_box_end.png"};
    removePictures(pictures);
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(8000, PROFILE_TILE) + waitOnline(10000, LumoraState::STATE_PROFILE) + tap(10000, CHANGE_PASSWORD) +
        tap(11000, OLD_PASSWORD_FIELD) + typed(11800, "pw") + tap(12800, DONE_KEY) +
        shotAt(13800, pictures[0]) + tap(14000, BACK) + tap(15000, BACK) + waitOnline(17000, LumoraState::STATE_MENU) +
        tap(17000, SWITCH_TILE) + waitOnline(19500, LumoraState::STATE_LOGIN) + tap(19500, FORGOTTEN) +
        tap(20500, FORGOTTEN_NAME_FIELD) + typed(21300, "bob") + tap(22600, DONE_KEY) + shotAt(23600, pictures[1]) +
        tap(24000, BACK) + tap(25000, BACK) + waitState(27500, STATE_MAIN_MENU) + shotAt(27500, pictures[2]);
    dir.write("online.run", script);
    const GameRun run = runOnlineGame(dir);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // Signed in, signed out for the switch, and no password asked for.
    const std::vector<int> ids = standin.requestIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 15);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 17), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 52), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 50), ids.end()) << "the password was not changed";
    // Back on the sign-in page left the client for the main menu.
    const size_t online = run.errors.find(" now 10 ");
    ASSERT_NE(std::string::npos, online) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(" now 3 ", online)) << run.errors;
}

} // namespace
