// The real game looking up its chat server's name through the system's
// resolver, in a mount namespace of its own with the run's hosts file and
// name server: first the name gives a dead IPv6 address before the chat
// server's IPv4 one, and the sign-in reaches the menu; then the name leaves
// the hosts file and the name server never answers, and the next sign-in's
// frames keep coming until its deadline brings the words and one sign-out.
// Pictures are left in the tests' output folder to be looked at.

#include "OnlineRunSupport.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"
#include "online/services/UnansweredHost.h"

#include "services/chat/KorvoChat.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace test;

// The stand-in and the chat server listen on an address of the run's own,
// and its name server on another.
const char* const LOOKUP_HOST = "127.0.0.84";
const char* const NAME_SERVER = "127.0.0.85";
const char* const CHAT_NAME = "chat.lookup.test";

// A name server that never answers: it reads every query, notes the name
// asked for and when, and says nothing, as one behind a dead network.
class SilentNameServer
{
public:
    explicit SilentNameServer(const char* address)
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(53);
        m_listening = inet_pton(AF_INET, address, &where.sin_addr) == 1 &&
                      bind(m_socket, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
        if (m_listening)
            m_reader = std::thread([this] { read(); });
    }
    ~SilentNameServer()
    {
        m_stopping = true;
        if (m_reader.joinable())
            m_reader.join();
        close(m_socket);
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool listening() const { return m_listening; }
    // When the name was first asked for; the epoch when it never was.
    std::chrono::system_clock::time_point firstAsked(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& [asked, when] : m_asked)
            if (asked == name)
                return when;
        return {};
    }
    // Once the name is asked for, this file is written (a mark the run waits for).
    void markWhenAsked(const std::string& name, const std::string& mark)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_markName = name;
        m_mark = mark;
    }

private:
    // The question's name, labels joined by dots.
    static std::string nameOf(const unsigned char* query, ssize_t size)
    {
        std::string name;
        for (ssize_t at = 12; at < size && query[at] != 0; at += query[at] + 1) {
            if (query[at] > 63 || at + 1 + query[at] > size)
                return "";
            name += (name.empty() ? "" : ".") + std::string(reinterpret_cast<const char*>(query + at + 1), query[at]);
        }
        return name;
    }

    // Looks every 20 ms whether the run is over.
    void read()
    {
        unsigned char query[512];
        while (!m_stopping) {
            pollfd watched = {m_socket, POLLIN, 0};
            if (poll(&watched, 1, 20) <= 0)
                continue;
            const ssize_t size = recv(m_socket, query, sizeof query, 0);
            if (size < 12)
                continue;
            const std::string name = nameOf(query, size);
            std::lock_guard<std::mutex> hold(m_lock);
            m_asked.emplace_back(name, std::chrono::system_clock::now());
            if (name == m_markName && !m_mark.empty()) {
                std::ofstream(m_mark) << name;
                m_mark.clear();
            }
        }
    }

    int m_socket = -1;
    bool m_listening = false;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::chrono::system_clock::time_point>> m_asked;
    std::string m_markName;
    std::string m_mark;
    std::thread m_reader;
};

std::chrono::system_clock::time_point takenAt(const std::string& picture)
{
    struct stat info = {};
    if (stat((TempDir::outputDir() + "/" + picture).c_str(), &info) != 0)
        return {};
    return std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                 std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

TEST(ProsodyChatLookupRun, ADeadFirstAddressIsPassedAndANameServerThatNeverAnswersHoldsNoFrame)
{
    TempDir dir;
    stageOnlineGame(dir, LOOKUP_HOST);
    dir.write("oconf.bar", std::string("GGI: 42\nKorvoURL: http://") + LOOKUP_HOST +
                               "/korvo/api.php\nKVPHPVerNo: 1.0\nChatServer: " + CHAT_NAME +
                               "\nChatDomian: localhost\nChatRoomDomian: conference.localhost\n");
    // The name gives the dead IPv6 address first, as a resolver does.
    const std::string named = std::string("127.0.0.1 localhost\n::1 ") + CHAT_NAME + "\n" + LOOKUP_HOST + " " +
                              CHAT_NAME + "\n";
    dir.write("hosts", named);
    // Its time-out is longer than the sign-in's.
    dir.write("resolv.conf", std::string("nameserver ") + NAME_SERVER + "\noptions timeout:30 attempts:1\n");
    dir.write("nsswitch.conf", "hosts: files dns\n");
    const std::string ownNames = dir.write("game-own-names",
        "#!/bin/sh\n"
        "# The game with the run's hosts file and name server, in a mount namespace of its own.\n"
        "exec unshare -rm sh -c 'mount --bind hosts /etc/hosts && mount --bind resolv.conf /etc/resolv.conf && "
        "mount --bind nsswitch.conf /etc/nsswitch.conf && exec ./game \"$@\"' game \"$@\"\n");
    std::filesystem::permissions(ownNames, std::filesystem::perms::owner_all);
    ASSERT_TRUE(rememberBob(dir));

    UnansweredHost deadIpv6("::1", lumora::KorvoChat::CHAT_PORT);
    ASSERT_TRUE(deadIpv6.ready());
    SilentNameServer nameServer(NAME_SERVER);
    ASSERT_TRUE(nameServer.listening()) << "no name server on " << NAME_SERVER << ":53 (run under private-net.sh)";
    nameServer.markWhenAsked(CHAT_NAME, dir.path("name_asked"));
    ProsodyServer prosody(TempDir::outputDir() + "/online_lookup_prosody", LOOKUP_HOST);
    KorvoStandin standin(dir.root());
    ASSERT_TRUE(startServers(prosody, standin, LOOKUP_HOST));

    const std::vector<std::string> waiting = {"online_lookup_waiting_1.png", "online_lookup_waiting_2.png",
                                              "online_lookup_waiting_3.png"};
    std::vector<std::string> pictures = {"online_lookup_menu.png", "online_lookup_unreachable.png",
                                         "online_lookup_end.png"};
    pictures.insert(pictures.end(), waiting.begin(), waiting.end());
    removePictures(pictures);

    // Once the menu has been pictured, the name leaves the hosts file (the
    // file is rewritten in place, so the game's view of it follows).
    const std::string out = TempDir::outputDir();
    std::atomic<bool> runOver{false};
    std::thread namesGo([&] {
        while (!std::filesystem::exists(out + "/online_lookup_menu.png") && !runOver)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ofstream(dir.path("hosts"), std::ios::trunc) << "127.0.0.1 localhost\n";
        std::ofstream(dir.path("names_gone")) << "gone";
    });

    // The second sign-in's chat asks the name server at `asked`; the ring is
    // pictured a second, two and three after it, and the page past the
    // sign-in's deadline.
    const unsigned asked = 12000;
    const std::string script =
        tap(1500, CORNER) + waitOnline(6000, LumoraState::STATE_MENU) + shotAt(6000, "online_lookup_menu.png") +
        tap(6300, OUTSIDE_NOTICE) + waitFile(7000, "names_gone") + tap(7000, BACK) +
        waitState(9000, STATE_MAIN_MENU) + tap(9500, CORNER) + waitFile(asked, "name_asked") +
        shotAt(asked + 1000, waiting[0]) + shotAt(asked + 2000, waiting[1]) + shotAt(asked + 3000, waiting[2]) +
        shotAt(asked + lumora::KorvoChat::SIGN_IN_TIMEOUT_MS + 1000, "online_lookup_unreachable.png") +
        waitOnline(asked + 19500, LumoraState::STATE_LOGIN) + tap(asked + 19500, ANYWHERE) + tap(asked + 20500, BACK) +
        waitState(asked + 23000, STATE_MAIN_MENU) + shotAt(asked + 23000, "online_lookup_end.png");
    dir.write("online.run", script);
    const GameRun run = runGame({"--state", "3", "--script", "online.run"}, dir.root(), "dummy", ownNames.c_str(),
                                std::chrono::minutes(4), Pacing::Paced);
    runOver = true;
    namesGo.join();
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(picturesTaken(pictures));

    // Frames kept coming while the name was looked up: each picture of the
    // ring came about as long after the question as the script says, where
    // a frame held by the lookup would have put them all past its end.
    const auto question = nameServer.firstAsked(CHAT_NAME);
    ASSERT_NE(question, std::chrono::system_clock::time_point{}) << "the name server was never asked";
    for (size_t shot = 0; shot < waiting.size(); ++shot) {
        const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(takenAt(waiting[shot]) - question);
        EXPECT_GE(after.count(), 0) << waiting[shot];
        // Generous for a busy machine, far below the name server's 30 s.
        EXPECT_LT(after.count(), static_cast<long>(1000 * (shot + 1) + 8000)) << waiting[shot];
    }
    const auto words =
        std::chrono::duration_cast<std::chrono::milliseconds>(takenAt("online_lookup_unreachable.png") - question);
    EXPECT_GE(words.count(), static_cast<long>(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS));

    // Two sign-ins through the chain to the chat: the first signed out by
    // Back on the menu, the second once, after its chat was given up.
    const std::vector<int> ids = standin.requestIds();
    ASSERT_EQ(2, std::count(ids.begin(), ids.end(), 15)) << run.errors;
    const auto second = std::find(std::next(std::find(ids.begin(), ids.end(), 15)), ids.end(), 15);
    const std::vector<int> afterSecond(second, ids.end());
    EXPECT_EQ(1, std::count(afterSecond.begin(), afterSecond.end(), 17));
    ASSERT_GE(afterSecond.size(), 2u);
    EXPECT_EQ((std::vector<int>{88, 17}), std::vector<int>(afterSecond.end() - 2, afterSecond.end()));
}

} // namespace
