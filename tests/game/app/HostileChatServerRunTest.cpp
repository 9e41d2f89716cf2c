// The real game in the online client, its chat meeting a server of the
// test's own that sends, once the session stands, an invitation nested as
// deep as a stream may nest, then a message nested 100,000 deep; and, in
// the next session, one nested 150,000 deep and left open. The invitation
// is shown; each deep message ends the chat with the lost server's words;
// the game goes back to its main menu and ends with status 0. Pictures are
// left in the tests' output folder to be looked at.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/XmppStandin.h"

#include "services/chat/ChatStreamGuard.h"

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
const char* const HOSTILE_HOST = "127.0.0.104";

// The stream's own element is its first level, a message its second.
std::string edgeInvitation()
{
    return "<message from='1-carol@conference.localhost'><x xmlns='http://jabber.org/protocol/muc#user'>"
           "<invite from='carol@localhost/KorvoChat'><reason>Deep down here!</reason></invite></x>"
           "<invitorName>Carol</invitorName>" +
           XmppStandin::nested(lumora::ChatStreamGuard::MAX_DEPTH - 2, true) + "</message>";
}

std::string deepLine(int depth, bool closed)
{
    return "<message from='carol@localhost/KorvoChat' type='chat'><body>deep</body>" +
           XmppStandin::nested(depth, closed) + (closed ? "</message>" : "");
}

TEST(HostileChatServerRun, DeepMessagesEndTheChatInWordsAndTheGamePlaysOn)
{
    TempDir dir;
    stageOnlineGame(dir, HOSTILE_HOST);
    ASSERT_TRUE(rememberBob(dir));
    XmppStandin chatServer(HOSTILE_HOST);
    ASSERT_TRUE(chatServer.listening()) << "no chat server on " << HOSTILE_HOST;
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(standin.start({"--host", HOSTILE_HOST}));

    const std::string menu = "online_hostile_menu.png", edge = "online_hostile_edge.png",
                      declined = "online_hostile_declined.png", deep = "online_hostile_deep.png",
                      again = "online_hostile_menu_again.png", open = "online_hostile_open.png",
                      end = "online_hostile_end.png";
    const std::vector<std::string> pictures = {menu, edge, declined, deep, again, open, end};
    removePictures(pictures);

    // The server's side follows the run's pictures: each message goes once
    // the screen before it has been pictured, and the run waits for what it
    // brings.
    std::atomic<bool> runOver{false};
    std::atomic<int> sent{0};
    std::thread serverSide([&] {
        const auto pictured = [&](const std::string& picture) { return waitForPicture(runOver, picture); };
        if (!pictured(menu))
            return;
        chatServer.send(edgeInvitation());
        ++sent;
        if (!pictured(declined))
            return;
        chatServer.send(deepLine(100000, true));
        ++sent;
        if (!pictured(again))
            return;
        chatServer.send(deepLine(150000, false));
        ++sent;
    });

    const int MENU = LumoraState::STATE_MENU, LOST = LumoraState::STATE_DISCONNECT;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6000, MENU) + tap(6300, OUTSIDE_NOTICE) + shotAt(7000, menu) +
        waitOnline(7500, LumoraState::STATE_CHAT_INVITATION) + shotAt(8000, edge) + tap(8500, DECLINE) +
        waitOnline(9500, MENU) + shotAt(9500, declined) + waitOnline(10000, LOST) + shotAt(10500, deep) +
        tap(11000, ANYWHERE) + waitOnline(12000, LumoraState::STATE_LOGIN) + tap(12000, BACK) +
        waitState(14000, STATE_MAIN_MENU) + tap(14500, CORNER) + waitOnline(19000, MENU) + tap(19300, OUTSIDE_NOTICE) +
        shotAt(20000, again) + waitOnline(20500, LOST) + shotAt(21000, open) + tap(21500, ANYWHERE) +
        waitOnline(22500, LumoraState::STATE_LOGIN) + tap(22500, BACK) + waitState(24500, STATE_MAIN_MENU) +
        shotAt(25000, end);
    dir.write("online.run", script);
    const GameRun run = runOnlineGame(dir);
    runOver = true;
    serverSide.join();

    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(chatServer.sessions(), 2);
    // Each deep message ended its stream, the server told why.
    EXPECT_EQ(chatServer.stanzas("error"), 2);
}

} // namespace
