// The real game in the online client after a remembered sign-in, with the
// stand-in service and a chat server started by the test and carol chatting
// from a facade of the test's own: the menu over its new-messages notice,
// the chat with bubbles in two colours and carol's picture, the colour
// panel, carol's invitation over the dimmed chat, carol putting bob out of
// her room with a reason, and, once the server has stopped where it is, the
// line bob sends then shown as not delivered when the chat finds the server
// gone. Pictures are left in the tests' output folder to be looked at.

#include "client/app/CLumora.h"
#include "ChatPeer.h"
#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"
#include "online/services/RecordingObserver.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen.
const char* const COLOR_BUTTON = " 32 292\n";
const char* const THIRD_COLOR = " 313 142\n";
const char* const TYPE_LINE = " 232 292\n";
const char* const ACCEPT = " 345 245\n";

// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char* const CHAT_HOST = "127.0.0.8";

// bob and carol, whose picture the chat fetches.
const std::string CHAT_STORE = "{" + bobAndCarolAccounts() + "}";

// Carol, from the test's side, step by step on what she hears and what the
// run shows: she waits in bob's first room, greets him in colour 5 when he
// comes, and once the chat with his answer has been pictured invites him to
// her own room. There she says a few lines in colour 1 once he is in it,
// puts him out of it, and freezes the server once the run has tapped away
// the box that tells him so. Her marks let the run follow her.
class Carol : public ChatPeer
{
public:
    explicit Carol(ProsodyServer& server) : m_server(server) {}

    // Marks, in the run's folder.
    static constexpr const char* IN_ROOM = "carol_in_room";
    static constexpr const char* GREETED = "carol_greeted";
    static constexpr const char* HEARD_BOB = "carol_heard_bob";
    static constexpr const char* PUT_BOB_OUT = "carol_put_bob_out";
    static constexpr const char* SERVER_FROZEN = "server_frozen";
    // A picture the run takes once it has tapped away the box, in its folder.
    static constexpr const char* BOX_GONE = "box_gone.png";

    void run()
    {
        if (!signIn("carol"))
            return;
        std::unique_ptr<lumora::KorvoChatRoom> bobs(chat().CreateChatRoom("1-bob", "carol"));
        if (!waitForCall("ChatRoomPresence 1-bob@conference.localhost|carol 1"))
            return;
        mark(IN_ROOM);
        if (!waitForCall("ChatRoomPresence 1-bob@conference.localhost|bob 1"))
            return;
        bobs->SendChatMessage("\\5\\Hello Bob!");
        // Her own line back from the room: bob's went out with it.
        if (!waitForCall("ChatRoomMessage 1-bob@conference.localhost|carol|\\5\\Hello Bob!"))
            return;
        mark(GREETED);
        if (!waitForCall("ChatRoomMessage 1-bob@conference.localhost|bob|\\3\\hi"))
            return;
        mark(HEARD_BOB);
        // The invitation covers the chat: it comes once the chat is pictured.
        if (!waitForFile(TempDir::outputDir() + "/online_chat.png"))
            return;
        std::unique_ptr<lumora::KorvoChatRoom> own(chat().CreateChatRoom("1-carol", "Carol"));
        if (!waitForCall("ChatRoomConfigResult 1-carol@conference.localhost ok"))
            return;
        own->Invite("bob", "Come and chat with me!", "Carol");
        if (!waitForCall("ChatRoomPresence 1-carol@conference.localhost|bob 1"))
            return;
        // Enough lines that the room scrolls: the last line, the one the
        // lost server adds, then stands below the disconnect box.
        for (const char* line : {"\\1\\Welcome to my room!", "\\1\\It is quieter here.", "\\1\\Shall we race later?"})
            own->SendChatMessage(line);
        own->GetRoom()->kick("bob", "Too loud, sorry!");
        if (!waitForCall("ChatRoomPresence 1-carol@conference.localhost|bob 5"))
            return;
        mark(PUT_BOB_OUT);
        if (!waitForFile(BOX_GONE))
            return;
        if (!m_server.freeze())
            return;
        mark(SERVER_FROZEN);
        finished = true;
    }

    std::atomic<bool> finished{false};

private:
    ProsodyServer& m_server;
};

TEST(ProsodyChatRun, TheMenuTheChatWithCarolHerInvitationAndTheLostServer)
{
    // Carol's chat may still write to the server as it goes.
    std::signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    stageOnlineGame(dir, CHAT_HOST);
    dir.write("store.json", CHAT_STORE);
    ASSERT_TRUE(rememberBob(dir));

    ProsodyServer prosody(TempDir::outputDir() + "/online_chat_prosody", CHAT_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, CHAT_HOST, {"--store", dir.path("store.json")}));

    const std::vector<std::string> pictures = {"online_menu_notice.png", "online_menu.png",
                                               "online_chat_colors.png", "online_chat.png",
                                               "online_chat_invitation.png", "online_chat_removed.png",
                                               "online_chat_lost.png"};
    removePictures(pictures);
    // Carol's facade reads oconf.bar from the working folder.
    Carol carol(prosody);
    {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.root());
        std::thread carolsSide([&] { carol.run(); });
        // Each step that follows carol or the server waits for it: the chat
        // tile once she is in bob's room, the colours once her greeting is
        // there, the chat's picture a second after she heard bob (his own
        // line comes back with hers), the removal once she has put him out,
        // the line to the server once she has frozen it (after the run
        // tapped the removal away), and the lost chat's box, which comes
        // when the ping after that line goes unanswered.
        const int CHAT = LumoraState::STATE_CHAT;
        const std::string script =
            tap(1500, CORNER) + waitOnline(6000, LumoraState::STATE_MENU) + shotAt(6000, "online_menu_notice.png") +
            tap(6300, OUTSIDE_NOTICE) + shotAt(7500, "online_menu.png") + waitFile(8000, Carol::IN_ROOM) +
            tap(8000, CHAT_TILE) + waitFile(10000, Carol::GREETED) + waitOnline(10000, CHAT) +
            tap(10000, COLOR_BUTTON) + shotAt(11000, "online_chat_colors.png") + tap(11300, THIRD_COLOR) +
            tap(12300, TYPE_LINE) + typed(13300, "hi") + tap(14300, DONE_KEY) + waitFile(15500, Carol::HEARD_BOB) +
            waitOnline(16500, CHAT) + shotAt(16500, "online_chat.png") +
            waitOnline(20500, LumoraState::STATE_CHAT_INVITATION) + shotAt(20500, "online_chat_invitation.png") +
            tap(21000, ACCEPT) + waitFile(25000, Carol::PUT_BOB_OUT) + waitOnline(26000, CHAT) +
            shotAt(26000, "online_chat_removed.png") + tap(26500, ANYWHERE) +
            "at 27000 screenshot " + Carol::BOX_GONE + "\n" + waitFile(27500, Carol::SERVER_FROZEN) +
            tap(27500, TYPE_LINE) + typed(28500, "hello") + tap(30500, DONE_KEY) +
            waitOnline(31000, LumoraState::STATE_DISCONNECT) + shotAt(31000, "online_chat_lost.png") +
            tap(31500, ANYWHERE) + waitOnline(33000, LumoraState::STATE_LOGIN) + tap(33000, BACK) +
            waitState(35000, STATE_MAIN_MENU) + shotAt(35000, "online_chat_end.png");
        dir.write("online.run", script);
        const GameRun run = runOnlineGame(dir);
        carol.runOver = true;
        carolsSide.join();
        std::filesystem::current_path(here);
        ASSERT_EQ(0, run.status) << run.errors;
        EXPECT_TRUE(picturesTaken(pictures));
        EXPECT_TRUE(carol.finished) << "carol waited in vain for " << carol.failedStep();
        // Carol's picture was asked for, and the menu's messages counted.
        bool photo = false;
        for (const std::string& line : standin.requests())
            photo = photo || line.find("f|70|i|42|u|77|n|carol|") != std::string::npos;
        EXPECT_TRUE(photo);
        const size_t online = run.errors.find(" now 10 ");
        ASSERT_NE(std::string::npos, online) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(" now 3 ", online)) << run.errors;
    }
}

} // namespace
