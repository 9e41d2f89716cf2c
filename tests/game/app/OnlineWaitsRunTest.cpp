// The real game in the online client with a service that falls silent: a
// news title that the item's room cuts inside a character, the trophy
// cabinet whose owned list gets no answer, Back on a friend's card waiting
// for a vote on his reputation, which goes back to the list at once, and Back on the
// menu with the sign-out unanswered too, which leaves the client at once
// while the game sends the sign-out behind it. Pictures are left in the
// tests' output folder to be looked at.

#include "client/app/CLumora.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char* const WAITS_HOST = "127.0.0.92";

// The advert's item is cut to its room in the title's second "ê" (the
// title starts 1,009 bytes into the item).
std::string advertStore()
{
    std::string title;
    for (int i = 0; i < 20; ++i)
        title += "F\xC3\xAAte ";
    return R"({"advert": "<rss><item><description>)" + std::string(975, 'd') + "</description><title>" + title +
           R"(</title></item></rss>"})";
}

// The script's line (from 1) that holds `text`.
int lineOf(const std::string& script, const std::string& text)
{
    const size_t at = script.find(text);
    return at == std::string::npos ? -1 : static_cast<int>(std::count(script.begin(), script.begin() + at, '\n')) + 1;
}

// The good vote's button on a friend's reputation panel.
const char* const GOOD_VOTE = " 181 165\n";

// How long the run says the wait of the script's line `wait` held it; -1
// when it does not say.
long heldFor(const std::string& errors, const std::string& script, const std::string& wait)
{
    const std::string held = "wait: line " + std::to_string(lineOf(script, wait)) + " held the script ";
    const size_t at = errors.find(held);
    return at == std::string::npos ? -1 : std::stol(errors.substr(at + held.size()));
}

TEST(ProsodyWaitsRun, ACutNewsTitleTheCabinetUnansweredAndBackLeavingAtOnce)
{
    TempDir dir;
    stageOnlineGame(dir, WAITS_HOST);
    dir.write("store.json", advertStore());
    ASSERT_TRUE(rememberBob(dir));
    {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.root());
        ASSERT_EQ(CLumora::BindTrophyAccount(1001), 1);
        std::filesystem::current_path(here);
    }

    ProsodyServer prosody(TempDir::outputDir() + "/online_waits_prosody", WAITS_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, WAITS_HOST,
                             {"--store", dir.path("store.json"), "--silent", "87", "--silent", "68", "--silent",
                              "17"}));

    const std::vector<std::string> pictures = {"online_news_cut_inside_a_character.png",
                                               "online_trophy_no_answer.png", "online_friends_waiting.png",
                                               "online_friends_back_at_once.png", "online_back_at_once.png"};
    removePictures(pictures);
    const std::string signedOut = "signed_out";
    const int FRIENDS = LumoraState::STATE_FRIENDS;
    const std::string backToList = waitOnline(22000, FRIENDS);
    const std::string leave = waitState(31000, STATE_MAIN_MENU);
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        waitOnline(7500, LumoraState::STATE_MENU) + shotAt(7500, "online_news_cut_inside_a_character.png") +
        tap(8000, TROPHY_TILE) +
        // The cabinet rests once the owned list's time-out has ended its wait.
        waitOnline(12000, LumoraState::STATE_TROPHY) + shotAt(12000, "online_trophy_no_answer.png") +
        tap(12500, ANYWHERE) + tap(13500, BACK) + waitOnline(16000, LumoraState::STATE_MENU) +
        // A good vote for carol gets no answer: Back goes to the list at once.
        tap(16500, FRIENDS_TILE) + waitOnline(18500, FRIENDS) + tap(18500, CAROL_ROW) + waitOnline(19500, FRIENDS) +
        tap(19500, STARS) + waitOnline(20500, FRIENDS) + tap(20500, GOOD_VOTE) +
        shotAt(21500, "online_friends_waiting.png") + tap(21500, BACK) + backToList +
        shotAt(22000, "online_friends_back_at_once.png") + tap(22500, BACK) +
        waitOnline(24000, LumoraState::STATE_MENU) + tap(24500, BACK) + leave +
        shotAt(31000, "online_back_at_once.png") + waitFile(31500, signedOut);
    dir.write("online.run", script);

    // The sign-out reaches the service after the client has ended: the game's
    // own frames carry it. The mark ends the run once it has.
    std::atomic<bool> runOver{false};
    std::thread watcher([&] {
        while (!runOver) {
            const std::vector<int> ids = standin.requestIds();
            if (std::find(ids.begin(), ids.end(), 17) != ids.end()) {
                dir.write(signedOut, "");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const GameRun run = runOnlineGame(dir);
    runOver = true;
    watcher.join();
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // Back on the card reached the list, and Back on the menu the main
    // menu, in a frame's work, far inside the 18 s the unanswered vote
    // and sign-out would have held them.
    for (const std::string& wait : {backToList, leave}) {
        const long ms = heldFor(run.errors, script, wait);
        ASSERT_GE(ms, 0) << run.errors;
        EXPECT_LT(ms, 5000) << "line " << lineOf(script, wait) << " held the script " << ms << " ms";
    }

    // The service's socket traces its threads on standard error, each on a
    // line of its own.
    EXPECT_NE(std::string::npos, run.errors.find("\nCreate thread 0\n")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("\nFinish\n")) << run.errors;

    // The service's socket traces its threads on standard error, each on a
    // line of its own.
    EXPECT_NE(std::string::npos, run.errors.find("\nCreate thread 0\n")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("\nFinish\n")) << run.errors;

    const std::vector<int> ids = standin.requestIds();
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 17)) << "the session is signed out once";
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 87)) << "the cabinet asked once and stopped";
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 68)) << "the vote was sent once and given up";
}

} // namespace
