// The real game in French in the online client's mailbox after a remembered
// sign-in, with the stand-in service and a chat server started by the test:
// the inbox with read and unread rows and French dates, alice's message with
// its underlined link, and the reply being written, which is then sent.
// Pictures are left in the tests' output folder to be looked at.

#include "client/app/CLumora.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const MESSAGES_TILE = " 434 131\n";
const char* const FIRST_ROW = " 200 73\n";
const char* const REPLY = " 438 280\n";
const char* const BODY = " 200 180\n";
const char* const SEND = " 437 279\n";

const char* const MESSAGE_HOST = "127.0.0.43";

// bob's mailbox: a player's message (subject and body in base64, the body
// with a link and a blank after it), a friend request, a welcome, a notice
// and a news item, some read; one sent message.
const char MESSAGE_STORE[] = R"({
  "inbox": {"77": [
    ["31", "2", "U2FsdXQgQm9iICE=", "alice", "1002", "2009-03-07 08:05:09", "0"],
    ["32", "4", "carol", "carol", "1003", "2010-11-23 17:45:00", "0"],
    ["33", "1", "Bienvenue", "Vuz", "1", "2010-01-02 03:04:05", "1"],
    ["34", "8", "Maintenance", "Vuz", "1", "2010-06-30 22:10:00", "1"],
    ["35", "32", "Nouveaux niveaux", "Vuz", "1", "2010-12-01 09:00:00", "0"]]},
  "sent": {"77": [["41", "T2sgIQ==", "1002", "alice", "2010-01-04 03:04:05", "1"]]},
  "bodies": {"31": "UmVnYXJkZSBsZXMgbm91dmVhdXggbml2ZWF1eCBzdXIgSFRUUDovL2V4YW1wbGUub3JnL25pdmVhdXggZXQgZGlzLW1vaSBjZSBxdWUgdHUgZW4gcGVuc2VzLg==",
             "32": "carol veut devenir ton amie.", "33": "Bienvenue dans Vuz !",
             "34": "Le service sera en pause ce soir.", "35": "Sept nouvelles courses spatiales."}})";

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

bool logged(const std::vector<std::string>& requests, const std::string& part)
{
    for (const std::string& line : requests)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(ProsodyMessageRun, TheInboxInFrenchAMessageWithItsLinkAndAReplyBeingWritten)
{
    TempDir dir;
    stageOnlineGame(dir, MESSAGE_HOST);
    dir.write("store.json", MESSAGE_STORE);
    ASSERT_TRUE(rememberBob(dir));

    ProsodyServer prosody(TempDir::outputDir() + "/online_message_prosody", MESSAGE_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, MESSAGE_HOST, {"--store", dir.path("store.json")}));

    const std::vector<std::string> pictures = {"online_message_inbox.png", "online_message_read.png",
                                               "online_message_write.png", "online_message_sent.png"};
    removePictures(pictures);
    // The French keyboard shares the top row's "e" to "p" with the English one.
    const int MESSAGES = LumoraState::STATE_MESSAGE;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6300, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(8000, MESSAGES_TILE) + waitOnline(11000, MESSAGES) + shotAt(11000, "online_message_inbox.png") +
        tap(11500, FIRST_ROW) + waitOnline(14500, MESSAGES) + shotAt(14500, "online_message_read.png") +
        tap(15000, REPLY) + tap(16000, BODY) + typed(17500, "petit") + tap(19500, DONE_KEY) +
        shotAt(21000, "online_message_write.png") + tap(21500, SEND) + waitOnline(24500, MESSAGES) +
        shotAt(24500, "online_message_sent.png") + tap(25000, " 240 160\n") + waitOnline(26000, MESSAGES) +
        tap(26000, BACK) + waitOnline(27500, LumoraState::STATE_MENU) + tap(27500, BACK) +
        waitState(29500, STATE_MAIN_MENU) + shotAt(29500, "online_message_end.png");
    dir.write("online.run", script);
    GameRun run;
    {
        ScopedEnv lang("LANG", "fr_FR.UTF-8");
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        run = runOnlineGame(dir);
    }
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // The inbox was fetched, alice's message read with the friends list for
    // its buttons, and the reply went to her with its subject and body in base64.
    const std::vector<std::string> requests = standin.requests();
    EXPECT_TRUE(logged(requests, "f|75|i|42|u|77|t|1,2,4,8,16,32|")) << run.errors;
    EXPECT_TRUE(logged(requests, "f|76|i|42|u|77|m|31|"));
    EXPECT_TRUE(logged(requests, "f|61|i|42|u|77|"));
    EXPECT_TRUE(logged(requests, "f|77|i|42|u|77|t|2|l|cGV0aXQ=|o|cGV0aXQ=|n|alice|"));
}

} // namespace
