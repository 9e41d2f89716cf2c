#pragma once

// A client without GL for stack and screen tests: its graphics object only
// records, the packs are absent unless its first frame is given them, and
// screens of a chosen kind can be pushed and watched through a shared log.

#include "client/app/CLumora.h"
#include "client/input/_event.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraState.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/client/graphics/RecordingGraphics.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

// The service's components as a sign-in leaves them for bob: each holds his
// user id, and his profile has been read.
inline void serviceSignedInAsBob(const char* uid = "77")
{
    for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
             LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
             LumoraState::m_gl_userFriend})
        c->SetUID(uid);
    LumoraState::m_gl_user->RegisterObserver(nullptr);
    const std::string profile = "f|81|r|s|x|1001|x|bob";
    LumoraState::m_gl_user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
}

// A touch of the given type at a point of the 480 x 320 screen.
inline lumora::_event touchAt(int type, int x, int y)
{
    lumora::_event event{};
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

// Counts the 2D passes, which every painted frame opens and closes.
class PassCountingGraphics : public RecordingGraphics
{
public:
    void BeginDraw2D(int, int) override { ++begun; }
    void EndDraw2D() override { ++ended; }

    int begun = 0;
    int ended = 0;
};

class TestClient : public CLumora
{
public:
    TestClient() : CLumora(nullptr, nullptr, nullptr, 0, nullptr, false) {}

    PassCountingGraphics* Graphics() { return static_cast<PassCountingGraphics*>(GetGraphics()); }

    // The first frame with the packs the build writes beside the game, as
    // the game's client has them: without its string tables the client
    // opens on the broken-pack screen rather than the sign-in page.
    int FirstFrameWithPacks()
    {
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        const int result = Update();
        g_lmoResourcePath[0] = '\0';
        return result;
    }

protected:
    void SetupGraphics() override { SetGraphics(new PassCountingGraphics()); }
};

// What happened to the screens, in order: "paint A", "delete A", "reply 61 A", ...
using ScreenLog = std::vector<std::string>;

class LoggedScreen : public LumoraState
{
public:
    LoggedScreen(LumoraStateHandler* handler, ScreenLog& log, std::string name, int kind = 99,
                 bool busy = false)
        : LumoraState(handler, true), m_log(log), m_name(std::move(name)), m_kind(kind), m_busy(busy)
    {
    }
    ~LoggedScreen() override { m_log.push_back("delete " + m_name); }

    void SwitchState() override { m_log.push_back("switch " + m_name); }
    void Paint() override { m_log.push_back("paint " + m_name); }
    void UpdateAnimation() override
    {
        m_log.push_back("animate " + m_name);
        LumoraState::UpdateAnimation();
    }
    void HandleEvent(lumora::_event event) override
    {
        m_log.push_back("event " + m_name);
        LumoraState::HandleEvent(event);
    }
    // Replies and failures that reach the screen: "reply 61 A", "failure 61 A".
    void OnRequestSuccess(int requestId, const char* text, int length) override
    {
        m_log.push_back("reply " + std::to_string(requestId) + " " + m_name);
        LumoraState::OnRequestSuccess(requestId, text, length);
    }
    void OnRequestFailure(int requestId, int code) override
    {
        m_log.push_back("failure " + std::to_string(requestId) + " " + m_name);
        LumoraState::OnRequestFailure(requestId, code);
    }
    int State() override { return m_kind; }
    bool IsProcess() override { return m_busy; }

    void SetBusy(bool busy) { m_busy = busy; }

private:
    ScreenLog& m_log;
    std::string m_name;
    int m_kind;
    bool m_busy;
};

inline bool logged(const ScreenLog& log, const std::string& entry)
{
    for (const std::string& line : log) {
        if (line == entry)
            return true;
    }
    return false;
}

} // namespace test
