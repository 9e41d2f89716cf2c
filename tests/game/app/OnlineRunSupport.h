#pragma once

// Scripted runs of the game into the online client: the game's folder with
// the client's packs, and fingers for its 480 x 320 screen and keyboard.

#include "client/app/CLumora.h"
#include "client/screens/LumoraState.h"
#include "client/ui/LumoraInputBox.h"

#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Points of the client's 480 x 320 screen that several runs touch: the
// menu's profile, trophies, friends and chat tiles, carol's row (the second)
// among bob's friends, a friend card's stars (which ask for his reputation),
// the invitation card's decline button, and a point clear of every button.
inline const char* const PROFILE_TILE = " 286 45\n";
inline const char* const TROPHY_TILE = " 360 45\n";
inline const char* const FRIENDS_TILE = " 360 131\n";
inline const char* const CHAT_TILE = " 286 131\n";
inline const char* const DECLINE = " 138 245\n";
inline const char* const CAROL_ROW = " 200 133\n";
inline const char* const STARS = " 200 70\n";
inline const char* const ANYWHERE = " 240 160\n";

// The client's configuration: the stand-in and the chat server on `host`, an
// address of the run's own, so that runs need not take turns.
inline std::string onlineConfig(const char* host)
{
    return std::string("GGI: 42\nKorvoURL: http://") + host + "/korvo/api.php\nKVPHPVerNo: 1.0\n" +
           ProsodyServer::chatConfig(host);
}

// The game's data, the program (as "game") and the online client's packs,
// configured for the stand-in on `host`.
inline void stageOnlineGame(TempDir& dir, const char* host)
{
    const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
    std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
    for (const char* pack : {"lmo_font.pak", "lmo_res.pak", "lmo_str.pak"})
        std::filesystem::copy_file(gameDir / pack, dir.path(pack));
    dir.write("oconf.bar", onlineConfig(host));
}

// The chat server with its users, then the stand-in on `host` with `switches`;
// both listen on that address.
inline ::testing::AssertionResult startServers(ProsodyServer& prosody, KorvoStandin& standin, const char* host,
                                               std::vector<std::string> switches = {})
{
    if (prosody.host() != host)
        return ::testing::AssertionFailure() << "the chat server is on " << prosody.host() << ", not on " << host;
    if (!prosody.registered())
        return ::testing::AssertionFailure() << "the chat server's users were not registered";
    if (!prosody.start())
        return ::testing::AssertionFailure() << "the chat server did not start";
    switches.insert(switches.begin(), {"--host", host});
    if (!standin.start(switches))
        return ::testing::AssertionFailure() << "the stand-in service did not start on " << host;
    return ::testing::AssertionSuccess();
}

// The staged game from the main menu playing dir's "online.run". The client
// meets the servers in real time, so the run keeps the game's pace. The run
// ends with its script; the limit only stops a game that hangs, and leaves
// room for a build whose frames take longer than the pace (the sanitizers').
inline GameRun runOnlineGame(TempDir& dir)
{
    return runGame({"--state", "3", "--script", "online.run"}, dir.root(), "dummy", dir.path("game").c_str(),
                   std::chrono::minutes(4), Pacing::Paced);
}

// Old pictures of these names are removed before a run, so that one the run
// does not take is missed.
inline void removePictures(const std::vector<std::string>& pictures)
{
    for (const std::string& picture : pictures)
        std::filesystem::remove(TempDir::outputDir() + "/" + picture);
}

inline ::testing::AssertionResult picturesTaken(const std::vector<std::string>& pictures)
{
    for (const std::string& picture : pictures)
        if (!std::filesystem::exists(TempDir::outputDir() + "/" + picture))
            return ::testing::AssertionFailure() << picture << " was not taken";
    return ::testing::AssertionSuccess();
}

// For a server's thread that follows the run: waits until the run has taken
// the picture, or has ended (false) so that the thread stops with it.
inline bool waitForPicture(const std::atomic<bool>& runOver, const std::string& picture)
{
    while (!runOver && !std::filesystem::exists(TempDir::outputDir() + "/" + picture))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !runOver;
}

// The script line of a screenshot at `at` ms into the tests' output folder.
inline std::string shotAt(unsigned at, const std::string& picture)
{
    return "at " + std::to_string(at) + " screenshot " + TempDir::outputDir() + "/" + picture + "\n";
}

// A run meets the servers and carol on their own time: a step that follows
// what they do waits for it, from `at` ms on (the script's later times move on
// by as long as it waited). What never comes fails the run after this many
// seconds of real time, generous for a slow machine, naming the script's line.
const unsigned STEP_DEADLINE_S = 60;

// Until the client shows that screen (LumoraState's kinds) waiting for nothing.
inline std::string waitOnline(unsigned at, int screen)
{
    return "at " + std::to_string(at) + " wait " + std::to_string(STEP_DEADLINE_S) + " online " +
           std::to_string(screen) + "\n";
}

// Until the game state (the run trace's numbers) is on top.
inline std::string waitState(unsigned at, int state)
{
    return "at " + std::to_string(at) + " wait " + std::to_string(STEP_DEADLINE_S) + " state " +
           std::to_string(state) + "\n";
}

// Until the file exists: a mark of carol's or of a test's thread, named
// from the run's folder.
inline std::string waitFile(unsigned at, const std::string& file)
{
    return "at " + std::to_string(at) + " wait " + std::to_string(STEP_DEADLINE_S) + " file " + file + "\n";
}

// bob is remembered in the staged game and has accepted the current terms.
inline bool rememberBob(TempDir& dir)
{
    dir.write("Lumora_Data/gcTime_bob", "3");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.root());
    const bool saved = CLumora::SaveUserInfo(true, "bob", "pw", 900) == 1;
    std::filesystem::current_path(here);
    return saved;
}

// The stand-in's "accounts" member for runs with carol: bob as the stand-in
// has him, and carol, whose picture and card the runs show.
inline std::string bobAndCarolAccounts()
{
    return R"("accounts": {
  "bob": {"uid": "77", "password": "pw", "number": "1001", "email": "bob@example.com", "country": "DE",
          "avatar": "s12", "avatar_time": "10:20", "reputation": 3.5, "first": "Bob", "last": "Builder",
          "sex": 1, "birthday": "1990-01-01", "online": 3600, "trophies": 5},
  "carol": {"uid": "79", "password": "pw", "number": "1003", "email": "carol@example.com", "country": "JP",
            "avatar": "c7", "avatar_time": "0", "reputation": 2, "first": "Carol", "last": "Singer",
            "sex": 0, "birthday": "1991-03-03", "online": 60, "trophies": 2}})";
}

// Points of the 480 x 320 screen every run presses: the main menu's corner
// that opens the client, outside the new-messages notice, the back button
// and the edit screen's done key.
inline const char* const CORNER = " 430 20\n";
inline const char* const OUTSIDE_NOTICE = " 430 290\n";
inline const char* const BACK = " 42 280\n";
inline const char* const DONE_KEY = " 432 300\n";

// Held long enough for a menu, which clicks a few frames after the press.
inline std::string tap(unsigned down, const char* point, unsigned hold = 250)
{
    return "at " + std::to_string(down) + " down 0" + point + "at " + std::to_string(down + hold) + " up 0" + point;
}

// The keys of the English keyboard the edit screen shows, typed one after
// another from `start`, 300 ms apart.
inline std::string typed(unsigned start, const std::string& text)
{
    LumoraInputBox keyboard(0, 162, nullptr);
    const std::string keys = keyboard.GetPageKeys();
    const std::vector<lumora::_TouchRect>& rects = keyboard.GetPageRects();
    std::string script;
    for (char c : text) {
        int index = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '|') {
                ++i;
                continue;
            }
            if (keys[i] == c)
                break;
            ++index;
        }
        const lumora::_TouchRect& key = rects.at(static_cast<size_t>(index));
        const std::string point =
            " " + std::to_string(key.x + key.width / 2) + " " + std::to_string(key.y + key.height / 2) + "\n";
        script += tap(start, point.c_str(), 120);
        start += 300;
    }
    return script;
}

} // namespace test
