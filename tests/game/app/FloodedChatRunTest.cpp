// The real game in the online client, its chat meeting a server of the
// test's own that floods bob's room with lines: first while the room is on
// screen, then while a second room is, behind whose tab the first one waits.
// Each flood ends in an invitation, which the run waits for and declines:
// everything before it has then been read. The chat holds through both and
// the session stays. The pictures, left in the tests' output folder to be
// looked at, show the flooded room's newest lines under its tab.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/XmppStandin.h"

#include "client/screens/LumoraState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// The stand-in service and the chat server listen on an address of the run's own.
const char* const FLOOD_HOST = "127.0.0.157";
// Points of the 480 x 320 screen: the chat's new-room button, and the first
// of two tabs.
const char* const NEW_ROOM_BUTTON = " 33 157\n";
const char* const FIRST_OF_TWO_TABS = " 190 35\n";
const std::string FLOODED_ROOM = "1-bob@conference.localhost";
// Lines a flood holds: some times what a room keeps.
const int FLOOD_LINES = 5000;

std::string floodOfLines(const std::string& tag)
{
    std::string lines;
    for (int n = 1; n <= FLOOD_LINES; ++n)
        lines += XmppStandin::roomLine(FLOODED_ROOM, "carol", "\\2\\" + tag + " line " + std::to_string(n));
    return lines;
}

// From carol's room, which the run declines.
std::string invitationAfterTheFlood()
{
    return "<message from='1-carol@conference.localhost'><x xmlns='http://jabber.org/protocol/muc#user'>"
           "<invite from='carol@localhost/KorvoChat'><reason>After the flood</reason></invite></x>"
           "<invitorName>Carol</invitorName></message>";
}

TEST(FloodedChatRun, TheChatHoldsThroughAFloodOnScreenAndBehindATab)
{
    TempDir dir;
    stageOnlineGame(dir, FLOOD_HOST);
    ASSERT_TRUE(rememberBob(dir));
    XmppStandin chatServer(FLOOD_HOST);
    ASSERT_TRUE(chatServer.listening()) << "no chat server on " << FLOOD_HOST;
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(standin.start({"--host", FLOOD_HOST}));

    const std::string chat = "online_flood_chat.png", open = "online_flood_open.png",
                      second = "online_flood_second.png", tab = "online_flood_tab.png";
    const std::vector<std::string> pictures = {chat, open, second, tab};
    removePictures(pictures);

    // Each flood goes once the screen before it has been pictured, and the
    // run waits for the invitation that ends it.
    std::atomic<bool> runOver{false};
    std::atomic<int> sent{0};
    std::thread serverSide([&] {
        const auto pictured = [&](const std::string& picture) { return waitForPicture(runOver, picture); };
        for (const auto& [picture, tag] : {std::pair<std::string, const char*>{chat, "seen"}, {second, "unseen"}}) {
            if (!pictured(picture))
                return;
            chatServer.send(floodOfLines(tag) + invitationAfterTheFlood());
            ++sent;
        }
    });

    const int CHAT = LumoraState::STATE_CHAT, INVITED = LumoraState::STATE_CHAT_INVITATION;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6000, LumoraState::STATE_MENU) + tap(6300, OUTSIDE_NOTICE) +
        tap(7000, CHAT_TILE) + waitOnline(8000, CHAT) + shotAt(8000, chat) + waitOnline(8500, INVITED) +
        tap(8500, DECLINE) + waitOnline(9500, CHAT) + shotAt(9500, open) + tap(10000, NEW_ROOM_BUTTON) +
        waitOnline(11000, CHAT) + shotAt(11000, second) + waitOnline(11500, INVITED) + tap(11500, DECLINE) +
        waitOnline(12500, CHAT) + tap(12500, FIRST_OF_TWO_TABS) + waitOnline(13500, CHAT) + shotAt(13500, tab);
    dir.write("online.run", script);
    const GameRun run = runOnlineGame(dir);
    runOver = true;
    serverSide.join();

    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));
    EXPECT_EQ(sent, 2);
    // One session from start to end.
    EXPECT_EQ(chatServer.sessions(), 1);
}

} // namespace
