// The real game in French in the online client after a remembered sign-in,
// with the stand-in service and a chat server started by the test: bob's
// profile page, the country picker turned to its fourth page with a flag
// chosen, the avatar picker with a picture flying to the corner, its delete
// mode, and the menu after saving. Pictures are left in the tests' output
// folder to be looked at.

#include "client/app/CLumora.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const CHANGE_AVATAR = " 183 93\n";
const char* const CHANGE_COUNTRY = " 421 93\n";
const char* const RIGHT_ARROW = " 443 165\n";
const char* const GO = " 437 279\n";
// The country grid's column 1, second row.
const char* const FLAG = " 183 204\n";
// Avatar cells 3 ("3") and 7 ("7") of the first page.
const char* const AVATAR_CELL = " 164 195\n";
const char* const HELD_CELL = " 316 195\n";
const char* const OUTSIDE_GRID = " 10 300\n";

// The stand-in listens on an address of its own.
const char* const PROFILE_HOST = "127.0.0.44";

// bob's pictures: two stock ones, his own in states 0, 1 (being checked) and
// 2 (refused), eleven in all, so that a second page follows.
const char PROFILE_STORE[] = R"({"avatar_list": [["s2", "1:00", "0"], ["s12", "10:20", "0"], ["3", "0", "0"],
  ["5", "0", "1"], ["6", "0", "2"], ["7", "0", "0"], ["8", "0", "0"], ["9", "0", "0"], ["10", "0", "0"],
  ["11", "0", "0"], ["12", "0", "0"]]})";

// The run's language, and the environment as it was afterwards.
class FrenchLocale
{
public:
    FrenchLocale()
    {
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES"}) {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
        setenv("LANG", "fr_FR.UTF-8", 1);
    }
    ~FrenchLocale()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(ProsodyProfileRun, TheProfilePageItsCountryAndAvatarPickersAndSaving)
{
    TempDir dir;
    stageOnlineGame(dir, PROFILE_HOST);
    dir.write("store.json", PROFILE_STORE);
    ASSERT_TRUE(rememberBob(dir));
    ProsodyServer prosody(TempDir::outputDir() + "/online_profile_prosody", PROFILE_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, PROFILE_HOST, {"--store", dir.path("store.json")}));

    const std::vector<std::string> pictures = {
        "online_profile.png",          "online_profile_countries.png", "online_profile_avatars.png",
        "online_profile_flight_1.png", "online_profile_flight_2.png",  "online_profile_flight_3.png",
        "online_profile_flight_4.png", "online_profile_delete.png",    "online_profile_chosen.png",
        "online_profile_saved.png"};
    removePictures(pictures);
    // A release is seen a frame (33 ms) later, and the picked cell then
    // needs three frames to land.
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(8000, PROFILE_TILE) + waitOnline(10000, LumoraState::STATE_PROFILE) +
        shotAt(10000, "online_profile.png") + tap(10500, CHANGE_COUNTRY) + tap(11500, RIGHT_ARROW) +
        tap(12500, RIGHT_ARROW) + tap(13500, RIGHT_ARROW) + tap(14500, FLAG) +
        shotAt(16000, "online_profile_countries.png") + tap(16500, GO) + tap(17500, CHANGE_AVATAR) +
        waitOnline(20000, LumoraState::STATE_PROFILE) + shotAt(20000, "online_profile_avatars.png") +
        tap(20500, AVATAR_CELL) +
        shotAt(20800, "online_profile_flight_1.png") + shotAt(20833, "online_profile_flight_2.png") +
        shotAt(20866, "online_profile_flight_3.png") + shotAt(20899, "online_profile_flight_4.png") +
        "at 22000 down 0" + HELD_CELL + "at 23500 up 0" + HELD_CELL + shotAt(24000, "online_profile_delete.png") +
        tap(24500, OUTSIDE_GRID) + tap(25500, GO) + shotAt(26500, "online_profile_chosen.png") + tap(27000, GO) +
        waitOnline(30000, LumoraState::STATE_MENU) + shotAt(30000, "online_profile_saved.png");
    dir.write("online.run", script);
    GameRun run;
    {
        FrenchLocale french;
        run = runOnlineGame(dir);
    }
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // The pickers' requests, then the save: the country and the avatar.
    const std::vector<int> ids = standin.requestIds();
    const auto list = std::find(ids.begin(), ids.end(), 103);
    ASSERT_NE(list, ids.end());
    // All but bob's own, which the sign-in cached.
    EXPECT_EQ(std::count(list, ids.end(), 101), 10) << "every picture of the list fetched once";
    const std::vector<int> save = {82, 71, 81};
    EXPECT_NE(std::search(list, ids.end(), save.begin(), save.end()), ids.end());
    bool country = false, avatar = false;
    for (const std::string& line : standin.requests()) {
        country = country || line.find("|country|HN") != std::string::npos;
        avatar = avatar || line.find("f|71|i|42|u|77|d|3|") != std::string::npos;
    }
    EXPECT_TRUE(country) << "country 28 of the table";
    EXPECT_TRUE(avatar);
}

} // namespace
