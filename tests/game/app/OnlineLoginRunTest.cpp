// The real game entering the online client from the main menu's corner, with
// the stand-in service and a chat server started by the test: the name and
// password typed on the keyboard, the sign-in, the terms, the chain of
// requests and the chat sign-in to the menu, the disconnect screen once the
// chat server stops, and back to the main menu. Pictures are left in the
// tests' output folder to be looked at.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen: the sign-in page's fields and buttons, the
// terms page's tick box and continue button.
const char* const NAME_FIELD = " 240 118\n";
const char* const PASSWORD_FIELD = " 240 175\n";
const char* const SIGN_IN = " 255 281\n";
const char* const ACCEPT_TERMS = " 102 252\n";
const char* const CONTINUE = " 410 290\n";

// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char* const LOGIN_HOST = "127.0.0.7";

TEST(ProsodyLoginRun, TheCornerOpensTheSignInWhichRunsThroughTheChainToTheChatAndBackToTheMenu)
{
    TempDir dir;
    stageOnlineGame(dir, LOGIN_HOST);

    const std::string out = TempDir::outputDir();
    const std::vector<std::string> pictures = {"online_keyboard.png", "online_signin_filled.png", "online_waiting.png",
                                               "online_terms.png", "online_after_chat.png", "online_disconnect.png",
                                               "online_signin_again.png", "online_back_menu.png"};
    removePictures(pictures);

    ProsodyServer prosody(TempDir::outputDir() + "/online_login_prosody", LOGIN_HOST);
    // The sign-in's reply waits for the picture of the waiting ring.
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, LOGIN_HOST, {"--hold", "15:" + out + "/online_waiting.png"}));

    const int SIGN_IN_PAGE = LumoraState::STATE_LOGIN;
    const std::string script = tap(1500, CORNER) + tap(2600, NAME_FIELD) + typed(3400, "bob")
                               + shotAt(4400, "online_keyboard.png") + tap(4600, DONE_KEY)
                               + tap(5600, PASSWORD_FIELD) + typed(6400, "pw") + tap(7200, DONE_KEY)
                               + shotAt(8200, "online_signin_filled.png") + tap(8400, SIGN_IN)
                               + shotAt(9200, "online_waiting.png") + waitOnline(12000, SIGN_IN_PAGE)
                               + shotAt(12000, "online_terms.png") + tap(12200, ACCEPT_TERMS)
                               + tap(13000, CONTINUE) + waitOnline(17000, LumoraState::STATE_MENU)
                               + shotAt(17000, "online_after_chat.png") + waitOnline(21000, LumoraState::STATE_DISCONNECT)
                               + shotAt(21000, "online_disconnect.png") + tap(21500, ANYWHERE)
                               + waitOnline(23000, SIGN_IN_PAGE) + shotAt(23000, "online_signin_again.png")
                               + tap(23500, BACK) + waitState(26000, STATE_MAIN_MENU) + shotAt(26000, "online_back_menu.png");
    dir.write("online.run", script);
    // Once the menu has been pictured, the chat server goes away. The thread
    // looks for the picture until it is there or the run is over.
    std::atomic<bool> runOver{false};
    std::thread stopper([&] {
        while (!std::filesystem::exists(out + "/online_after_chat.png") && !runOver)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        prosody.stop();
    });
    const GameRun run = runOnlineGame(dir);
    runOver = true;
    stopper.join();
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // The typed account went through the whole chain to the chat, and the
    // session the lost chat ended was signed out.
    EXPECT_EQ((std::vector<int>{15, 98, 99, 73, 74, 86, 81, 101, 88, 17}), standin.requestIds());
    const std::vector<std::string> log = standin.requests();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::string::npos, log[0].find("|u|bob|p|pw|")) << log[0];
    EXPECT_TRUE(std::filesystem::exists(dir.path("Lumora_Data/gcTime_bob")));
    EXPECT_TRUE(std::filesystem::exists(dir.path("Lumora_Data/profile.sav")));
    // The online state, then the main menu again after back.
    const size_t online = run.errors.find(" now 10 ");
    ASSERT_NE(std::string::npos, online) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(" now 3 ", online)) << run.errors;
}

} // namespace
