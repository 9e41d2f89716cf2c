// The real game in the online client's friends screen after a remembered
// sign-in, with the stand-in service and a chat server started by the test:
// the list of twelve friends with their flags, stars and online states, the
// list flicked on past its first row and back, carol's card, the vote on her
// reputation, and her invitation from the card into a new room of bob's,
// which carol's own chat facade receives. Pictures are left in the tests'
// output folder to be looked at.

#include "client/app/CLumora.h"
#include "ChatPeer.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"
#include "online/services/RecordingObserver.h"

#include "services/chat/KorvoChat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const OUTSIDE_PANEL = " 450 300\n";
// The game hides the play button, so the invite button sits further left.
const char* const INVITE = " 270 207\n";

const char* const FRIENDS_HOST = "127.0.0.41";

// bob and carol, and bob's twelve friends in every online state, carol
// online in the chat on the second row.
const std::string FRIENDS_STORE = "{" + bobAndCarolAccounts() + R"(,
 "friends": {"77": [
  ["1002", "alice", "FR", "4.5,1,9", "120", "1", "Vuz", "9", "FR", "p2", "0"],
  ["1003", "carol", "JP", "2.0,3,4", "30", "2", "", "2", "EN", "c7", "0"],
  ["1004", "dave", "US", "1.0,0,1", "5", "3", "Vuz", "1", "EN", "", "0"],
  ["1005", "erin", "GB", "0.0,0,0", "0", "4", "", "0", "EN", "", "0"],
  ["1006", "frank", "IT", "3.0,1,3", "44", "1", "", "3", "IT", "", "0"],
  ["1007", "gina", "ES", "5.0,0,8", "300", "2", "", "12", "ES", "", "0"],
  ["1008", "hugo", "BR", "2.5,2,2", "12", "3", "Race", "1", "EN", "", "0"],
  ["1009", "ines", "PT", "1.5,3,1", "7", "1", "", "1", "EN", "", "0"],
  ["1010", "jan", "NL", "4.0,0,4", "80", "4", "", "4", "EN", "", "0"],
  ["1011", "kim", "CH", "3.5,1,5", "61", "2", "", "6", "EN", "", "0"],
  ["1012", "lena", "SE", "0.5,4,0", "2", "1", "", "0", "EN", "", "0"],
  ["1013", "marc", "CA", "2.0,1,1", "19", "3", "Vuz", "2", "EN", "", "0"]]}})";

// A quick drag down the list's middle from one height to another, let go while moving.
std::string flick(unsigned start, int fromY, int toY)
{
    std::string script = "at " + std::to_string(start) + " down 0 200 " + std::to_string(fromY) + "\n";
    for (int step = 1; step <= 4; ++step)
        script += "at " + std::to_string(start + 40 * step) + " move 0 200 " +
                  std::to_string(fromY + (toY - fromY) * step / 4) + "\n";
    return script + "at " + std::to_string(start + 170) + " up 0 200 " + std::to_string(toY) + "\n";
}

// Carol, from the test's side: signed in to the chat (her mark tells the
// run), she waits for bob's invitation, and marks that too.
class InvitedCarol : public ChatPeer
{
public:
    void run()
    {
        if (!signIn("carol"))
            return;
        mark(SIGNED_IN);
        if (!waitFor("bob's invitation", [this] { return seenBetween("ChatRoomInvitation 1-bob@conference.localhost|", "|bob"); }))
            return;
        invitation = true;
        mark(INVITED);
        chat().Logout();
    }

    static constexpr const char* SIGNED_IN = "carol_signed_in";
    static constexpr const char* INVITED = "carol_invited";
    std::atomic<bool> invitation{false};
};

TEST(ProsodyFriendsRun, TheListCarolsCardTheVoteAndHerInvitation)
{
    std::signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    stageOnlineGame(dir, FRIENDS_HOST);
    dir.write("store.json", FRIENDS_STORE);
    ASSERT_TRUE(rememberBob(dir));

    ProsodyServer prosody(TempDir::outputDir() + "/online_friends_prosody", FRIENDS_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, FRIENDS_HOST, {"--store", dir.path("store.json")}));

    InvitedCarol carol;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.root());
    std::thread carolsSide([&] { carol.run(); });
    const std::vector<std::string> pictures = {"online_friends_list.png", "online_friends_scrolled.png",
                                               "online_friends_card.png", "online_friends_vote.png",
                                               "online_friends_invited.png"};
    removePictures(pictures);
    // The invitation goes out once carol is in the chat, and the chat it
    // opens is pictured once she has it.
    const int FRIENDS = LumoraState::STATE_FRIENDS;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(8000, FRIENDS_TILE) + waitOnline(11000, FRIENDS) + shotAt(11000, "online_friends_list.png") +
        flick(11200, 240, 130) + shotAt(12800, "online_friends_scrolled.png") + flick(13000, 80, 250) +
        flick(13800, 80, 250) + tap(15000, CAROL_ROW) + waitOnline(17000, FRIENDS) +
        shotAt(17000, "online_friends_card.png") + tap(17500, STARS) + shotAt(19500, "online_friends_vote.png") +
        tap(20000, OUTSIDE_PANEL) + waitOnline(21000, FRIENDS) + waitFile(21000, InvitedCarol::SIGNED_IN) +
        tap(21000, INVITE) + waitOnline(24500, LumoraState::STATE_CHAT) + waitFile(24500, InvitedCarol::INVITED) +
        shotAt(24500, "online_friends_invited.png");
    dir.write("online.run", script);
    const GameRun run =
        runOnlineGame(dir);
    carol.runOver = true;
    carolsSide.join();
    std::filesystem::current_path(here);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));
    EXPECT_TRUE(carol.invitation) << "carol waited in vain for " << carol.failedStep();
    // The list, the reputation asked for carol, then the list again for the
    // invitation (and the chat's own after it).
    std::vector<std::string> asked;
    for (const std::string& line : standin.requests())
        for (const char* start : {"f|61|", "f|67|i|42|u|77|n|carol|"})
            if (line.find(std::string(" ") + start) != std::string::npos)
                asked.push_back(start);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 3),
              (std::vector<std::string>{"f|61|", "f|67|i|42|u|77|n|carol|", "f|61|"}));
    // The game went into the online client.
    EXPECT_NE(std::string::npos, run.errors.find(" now 10 ")) << run.errors;
}

} // namespace
