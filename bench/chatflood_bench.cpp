// The chat screen under a flood: a chat server of our own (the tests'
// stand-in) sends 100,000 short lines into the room on screen, and then
// into a room behind another tab, while the client runs its frames at the
// game's pace (33 ms) on the real clock, with the packs' fonts and a
// renderer that only records. Prints per case the lines that arrived, the
// frames and seconds they took, the client's time per frame (median, 99th
// percentile and most, in ms) against the game's 33, the bytes read per
// frame, and whether the session stayed. Run by hand; a number as argument
// sends that many lines instead.

#include "online/client/app/TestClient.h"
#include "online/services/RecordingObserver.h"
#include "online/services/XmppStandin.h"

#include "client/chat/ChatRoomTabs.h"
#include "client/screens/LumoraStateChat.h"
#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/LumoraClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An address of the bench's own for the chat server.
const char* const HOST = "127.0.0.158";
const char* const CONFERENCE = "conference.localhost";
const double GAME_FRAME_MS = 33;
// A case that has not ended by then is stopped.
const double MOST_SECONDS = 120;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long bytesIn()
{
    lumora::LumoraClient* client = LumoraState::m_gl_chat->GetClient();
    return client ? client->getStatistics().totalBytesReceived : 0;
}

// Frames at the game's pace until done holds or the case's time is up.
bool paced(test::TestClient& client, const std::function<bool()>& done, double seconds = 10)
{
    const Clock::time_point start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        const Clock::time_point frame = Clock::now();
        client.Update();
        client.Graphics()->regions.clear();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(GAME_FRAME_MS - msSince(frame)));
    }
    return false;
}

// The number of the last line the room holds, -1 for none of the flood's.
long lastLine(const LumoraStateChat* chat, const std::string& jid)
{
    const ChatRoomTabs::ChatRoomInfo* info = const_cast<ChatRoomTabs&>(chat->Tabs()).InfoOf(jid.c_str());
    if (!info)
        return -1;
    // A notice may follow.
    for (auto line = info->lines.rbegin(); line != info->lines.rend() && line - info->lines.rbegin() < 4; ++line)
        if (line->text.compare(0, 5, "line ") == 0)
            return std::atol(line->text.c_str() + 5);
    return -1;
}

void floodCase(const char* what, bool onScreen, long lines)
{
    test::XmppStandin server(HOST);
    test::TestClient client;
    client.FirstFrameWithPacks();
    test::serviceSignedInAsBob();
    test::RecordingObserver signIn;
    LumoraState::m_gl_chat->RegisterChatObserver(&signIn);
    if (!server.listening() || LumoraState::m_gl_chat->Login("bob", "pw") != 1 ||
        !paced(client, [&] { return !signIn.calls.empty(); }) || !LumoraState::m_gl_chat->IsConnected()) {
        std::printf("%-24s the session did not stand\n", what);
        return;
    }
    client.GetCurState()->RegisterOnlineObject();

    lumora::KorvoChatRoom* flooded = LumoraState::m_gl_chat->CreateChatRoom("1-bob", "bob");
    auto* chat = new LumoraStateChat(&client, flooded);
    client.PushLumoraState(chat);
    if (!onScreen)
        chat->AddChatRoom(LumoraState::m_gl_chat->CreateChatRoom("2-bob", "bob"));
    if (!paced(client, [&] {
            for (int i = 0; i < chat->RoomCount(); ++i)
                if (chat->Tabs().Room(i)->IsJoinPending())
                    return false;
            return true;
        })) {
        std::printf("%-24s the rooms did not take bob in\n", what);
        return;
    }
    const std::string jid = std::string("1-bob@") + CONFERENCE;

    std::string flood;
    for (long i = 1; i <= lines; ++i)
        flood += test::XmppStandin::roomLine(jid, "carol", "line " + std::to_string(i));
    server.send(flood);

    std::vector<double> frameMs;
    std::vector<long> frameBytes;
    const Clock::time_point start = Clock::now();
    long arrived = -1;
    bool lost = false;
    while (msSince(start) < MOST_SECONDS * 1000) {
        const Clock::time_point frame = Clock::now();
        const long before = bytesIn();
        client.Update();
        frameMs.push_back(msSince(frame));
        frameBytes.push_back(bytesIn() - before);
        client.Graphics()->regions.clear();
        arrived = std::max(arrived, lastLine(chat, jid));
        lost = !LumoraState::m_gl_chat->IsConnected();
        if (arrived == lines || lost)
            break;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(GAME_FRAME_MS - msSince(frame)));
    }
    const double seconds = msSince(start) / 1000;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) { return sorted[std::min(sorted.size() - 1, size_t(share * sorted.size()))]; };
    const long most = *std::max_element(frameBytes.begin(), frameBytes.end());
    std::printf("%-24s %7ld of %ld lines in %6zu frames, %6.1f s; frame ms median %6.2f, p99 %7.2f, most %7.2f; "
                "bytes a frame most %7ld; session %s\n",
                what, std::max(0L, arrived), lines, frameMs.size(), seconds, at(0.5), at(0.99), sorted.back(), most,
                lost ? "LOST" : "kept");
}

} // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path folder = std::filesystem::path(BENCH_OUTPUT_DIR) / "chatflood";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "oconf.bar") << "GGI: 42\nKorvoURL: http://" << HOST
                                        << "/korvo/api.php\nKVPHPVerNo: 1.0\nChatServer: " << HOST
                                        << "\nChatDomian: localhost\nChatRoomDomian: " << CONFERENCE << "\n";
    std::filesystem::current_path(folder);
    std::printf("%ld lines from the chat server as fast as it can send them; the game's frame is %.0f ms\n", lines,
                GAME_FRAME_MS);
    floodCase("into the room on screen", true, lines);
    floodCase("into a room behind a tab", false, lines);
    return 0;
}
