// The real game in the online client after a remembered sign-in, with the
// stand-in service and a chat server started by the test and carol chatting
// from a facade of the test's own: the menu over its new-messages notice,
// the chat with bubbles in two colours and carol's picture, the colour
// panel, carol's invitation over the dimmed chat, carol putting bob out of
// her room with a reason, and the rooms told of the lost server. Pictures
// are left in the tests' output folder to be looked at.

#include "client/app/CLumora.h"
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
const char* const CHAT_TILE = " 286 131\n";
const char* const COLOR_BUTTON = " 32 292\n";
const char* const THIRD_COLOR = " 313 142\n";
const char* const TYPE_LINE = " 232 292\n";
const char* const ACCEPT = " 345 245\n";

// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char* const CHAT_HOST = "127.0.0.8";

// bob and carol, whose picture the chat fetches.
const std::string CHAT_STORE = "{" + bobAndCarolAccounts() + "}";

// Carol, from the test's side: she waits in bob's first room, greets him
// in colour 5 when he comes, invites him to her own room once he has
// spoken, says a few lines there in colour 1 once he is in it, puts him
// out of it, and stops the server.
class Carol
{
public:
    explicit Carol(ProsodyServer& server) : m_server(server) {}

    void run()
    {
        // oconf.bar of the run's folder, the working folder by now.
        m_chat.LoadConfig();
        m_chat.RegisterChatObserver(&m_events);
        m_chat.RegisterChatRoomObserver(&m_rooms);
        if (m_chat.Login("carol", ProsodyServer::PASSWORD) != 1 || !waitFor("ChatConnected"))
            return;
        std::unique_ptr<lumora::KorvoChatRoom> bobs(m_chat.CreateChatRoom("1-bob", "carol"));
        if (!waitFor("ChatRoomPresence 1-bob@conference.localhost|bob 1", 40000))
            return;
        pump(800);
        bobs->SendChatMessage("\\5\\Hello Bob!");
        if (!waitFor("ChatRoomMessage 1-bob@conference.localhost|bob|\\3\\hi", 40000))
            return;
        // Time for the chat's picture before the invitation covers it.
        pump(4000);
        std::unique_ptr<lumora::KorvoChatRoom> own(m_chat.CreateChatRoom("1-carol", "Carol"));
        if (!waitFor("ChatRoomConfigResult 1-carol@conference.localhost ok"))
            return;
        own->Invite("bob", "Come and chat with me!", "Carol");
        if (!waitFor("ChatRoomPresence 1-carol@conference.localhost|bob 1", 40000))
            return;
        // Enough lines that the room scrolls: the last line, the one the
        // lost server adds, then stands below the disconnect box.
        pump(800);
        for (const char* line : {"\\1\\Welcome to my room!", "\\1\\It is quieter here.", "\\1\\Shall we race later?"}) {
            own->SendChatMessage(line);
            pump(300);
        }
        pump(1000);
        own->GetRoom()->kick("bob", "Too loud, sorry!");
        pump(4000);
        m_server.stop();
        finished = true;
    }

    std::atomic<bool> finished{false};

private:
    bool seen(const std::string& call) const
    {
        for (const auto* calls : {&m_events.calls, &m_rooms.calls})
            if (std::find(calls->begin(), calls->end(), call) != calls->end())
                return true;
        return false;
    }
    bool waitFor(const std::string& call, int ms = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            m_chat.Update();
            if (seen(call))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void pump(int ms) { waitFor("-", ms); }

    ProsodyServer& m_server;
    lumora::KorvoChat m_chat;
    RecordingObserver m_events;
    RecordingObserver m_rooms;
};

TEST(ProsodyChatRun, TheMenuTheChatWithCarolHerInvitationAndTheLostServer)
{
    // Carol's chat may still write to the stopped server.
    std::signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    stageOnlineGame(dir, CHAT_HOST);
    dir.write("store.json", CHAT_STORE);
    ASSERT_TRUE(rememberBob(dir));

    ProsodyServer prosody(TempDir::outputDir() + "/online_chat_prosody", CHAT_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, CHAT_HOST, {"--store", dir.path("store.json")}));

    // Carol's facade reads oconf.bar from the working folder.
    Carol carol(prosody);
    {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir.root());
        std::thread carolsSide([&] { carol.run(); });
        const std::vector<std::string> pictures = {"online_menu_notice.png", "online_menu.png",
                                                   "online_chat_colors.png", "online_chat.png",
                                                   "online_chat_invitation.png", "online_chat_removed.png",
                                                   "online_chat_lost.png"};
        removePictures(pictures);
        const std::string script =
            tap(1500, CORNER) + shotAt(6000, "online_menu_notice.png") + tap(6300, OUTSIDE_NOTICE) +
            shotAt(7500, "online_menu.png") + tap(8000, CHAT_TILE) + tap(10000, COLOR_BUTTON) +
            shotAt(11000, "online_chat_colors.png") + tap(11300, THIRD_COLOR) + tap(12300, TYPE_LINE) +
            typed(13300, "hi") + tap(14300, DONE_KEY) + shotAt(16500, "online_chat.png") +
            shotAt(20500, "online_chat_invitation.png") + tap(21000, ACCEPT) +
            shotAt(26000, "online_chat_removed.png") + tap(26500, ANYWHERE) + shotAt(31000, "online_chat_lost.png") +
            tap(31500, ANYWHERE) + tap(33000, BACK) + shotAt(35000, "online_chat_end.png");
        dir.write("online.run", script);
        const GameRun run =
            runOnlineGame(dir);
        carolsSide.join();
        std::filesystem::current_path(here);
        ASSERT_EQ(0, run.status) << run.errors;
        EXPECT_TRUE(picturesTaken(pictures));
        EXPECT_TRUE(carol.finished) << "carol's side ran to the end";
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
