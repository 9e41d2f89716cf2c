#pragma once

// A second chat client on the test's side (carol), run in a thread of the
// test beside a run of the game. Each of her steps waits for an event: a chat
// event she hears, or a file (a picture the game took, a mark the run's
// script waits for); she never waits for a time. Her marks, files in the
// working folder (the run's folder), tell the game's script where she is.

#include "online/services/ProsodyServer.h"
#include "online/services/RecordingObserver.h"

#include "services/chat/KorvoChat.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace test {

class ChatPeer
{
public:
    // Set by the test once the game's run has ended.
    std::atomic<bool> runOver{false};

    // Signed in under the name once connected; oconf.bar of the working
    // folder names the server.
    bool signIn(const char* name)
    {
        m_chat.LoadConfig();
        m_chat.RegisterChatObserver(&m_events);
        m_chat.RegisterChatRoomObserver(&m_rooms);
        if (m_chat.Login(name, ProsodyServer::PASSWORD) != 1) {
            m_failedStep = "signing in";
            return false;
        }
        return waitFor("the chat's connection", [this] { return seen("ChatConnected"); });
    }

    // Updates the chat until `done` holds; false, naming the step, once the
    // game's run is over (after a grace for what it sent last, still in
    // flight) or past a deadline generous for a slow machine. Both are real
    // time: the game and the server are on it.
    bool waitFor(const std::string& step, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + STEP_DEADLINE;
        std::chrono::steady_clock::time_point over;
        bool ending = false;
        while (true) {
            m_chat.Update();
            if (done())
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (runOver && !ending) {
                ending = true;
                over = now;
            }
            if ((ending && now - over > IN_FLIGHT) || now > deadline) {
                m_failedStep = step;
                return false;
            }
            // How often she looks, not a wait for anything.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool waitForCall(const std::string& call)
    {
        return waitFor(call, [this, call] { return seen(call); });
    }

    // Until the file exists, the chat updated meanwhile.
    bool waitForFile(const std::string& path)
    {
        return waitFor("the file " + path, [path] { return std::filesystem::exists(path); });
    }

    // A file in the working folder, for the game's script to wait for.
    void mark(const std::string& name) { std::ofstream(name) << name << "\n"; }

    bool seen(const std::string& call) const
    {
        for (const auto* calls : {&m_events.calls, &m_rooms.calls})
            if (std::find(calls->begin(), calls->end(), call) != calls->end())
                return true;
        return false;
    }

    // A call with that start and that end.
    bool seenBetween(const std::string& start, const std::string& end) const
    {
        for (const auto* calls : {&m_events.calls, &m_rooms.calls})
            for (const std::string& call : *calls)
                if (call.size() >= start.size() + end.size() && call.rfind(start, 0) == 0 &&
                    call.compare(call.size() - end.size(), end.size(), end) == 0)
                    return true;
        return false;
    }

    lumora::KorvoChat& chat() { return m_chat; }
    // The step she waited for in vain; empty while none.
    const std::string& failedStep() const { return m_failedStep; }

private:
    static constexpr std::chrono::seconds STEP_DEADLINE{180};
    static constexpr std::chrono::seconds IN_FLIGHT{10};

    lumora::KorvoChat m_chat;
    RecordingObserver m_events;
    RecordingObserver m_rooms;
    std::string m_failedStep;
};

} // namespace test
