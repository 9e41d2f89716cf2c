#include "app/ScriptPlayer.h"

#include "app/CApplication.h"
#include "app/ScreenShot.h"
#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"
#include "client/screens/LumoraState.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "common/input/IPhonePad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/SEvent.h"
#include "core/orientation.h"
#include "device/SDLKeyCodes.h"
#include "device/VuzDevice.h"
#include "services/chat/KorvoChat.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "video/IVideoDriver.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

unsigned GameClock() { return Root::GetSingleton()->m_application->GetTimer()->GetCurrentTime(); }
unsigned RealClock() { return Root::GetSingleton()->m_application->GetTimer()->GetRealTime(); }

// The game state on top; -1 for none.
int GameStateShown()
{
    const GSManager* manager = GSManager::GetSingleton();
    const GameState* state = manager ? manager->GetCurrentState() : nullptr;
    return state ? static_cast<int>(state->GetStateId()) : -1;
}

// The online client's top screen (null while no client runs) and its kind,
// and whether the client still waits for something: a screen to come over
// it, a reply of the player service, or the chat server's answer to a room's
// join.
struct OnlineScreen
{
    const LumoraState* screen = nullptr;
    int kind = -1;
    bool busy = false;
    // What it waits for, in words.
    std::string awaited;
};

OnlineScreen OnlineScreenShown()
{
    OnlineScreen shown;
    CLumora* client = g_pLumoraObj ? g_pLumoraObj->m_lumora : nullptr;
    LumoraState* top = client ? client->GetCurState() : nullptr;
    if (!top)
        return shown;
    shown.screen = top;
    shown.kind = top->State();
    std::vector<std::string> awaited;
    // The invitation screen stays the pending one while it is shown.
    const LumoraState* invitation = client->GetPendingInvitation();
    if ((invitation && invitation != top) || client->GetPendingDisconnect())
        awaited.push_back("a screen to come over it");
    if (LumoraState::m_gl_chat && LumoraState::m_gl_chat->IsRoomPending())
        awaited.push_back("a chat room's answer");
    const lumora::KorvoWebComponent* services[] = {LumoraState::m_gl_login, LumoraState::m_gl_message,
                                                   LumoraState::m_gl_user, LumoraState::m_gl_userFriend};
    for (const lumora::KorvoWebComponent* service : services)
        if (service && service->IsBusy())
            awaited.push_back("the reply to request " + std::to_string(service->GetRequestId()));
    shown.busy = !awaited.empty();
    for (const std::string& what : awaited)
        shown.awaited += (shown.awaited.empty() ? "" : ", ") + what;
    return shown;
}

// A wait's condition in words, and what the game shows instead.
std::string DescribeWait(const RunScriptAction& action)
{
    switch (action.condition) {
    case RunScriptAction::GAME_STATE:
        return "game state " + std::to_string(action.code) + "; the game is in state " +
               std::to_string(GameStateShown());
    case RunScriptAction::ONLINE_SCREEN: {
        const OnlineScreen shown = OnlineScreenShown();
        std::string now = shown.kind < 0 ? "no online screen is shown"
                                         : "the online client shows screen " + std::to_string(shown.kind);
        if (shown.kind >= 0 && shown.busy)
            now += ", still waiting for " + shown.awaited;
        return "online screen " + std::to_string(action.code) + " at rest; " + now;
    }
    case RunScriptAction::FILE_EXISTS:
        return "file " + action.file + ", which never appeared";
    }
    return std::string();
}

// The window pixel the device turns back into the logical point: the
// driver's 2D orientation undone on the window. (Logical y 0 lies one past
// the window's edge; the device still turns it back exactly.)
void WindowPixel(const RunScriptAction& action, vuz::s32& x, vuz::s32& y)
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    const vuz::core::dimension2d<vuz::s32>& window = driver->getScreenSize();
    x = action.x;
    y = action.y;
    vuz::core::orientPointBack(driver->getOrthoOrientation(), window.Width, window.Height, x, y);
}

// A pointer event as SDL reports one at the action's point: a move, or a
// button going down or up, from the device (the finger) given; a move
// holds that button (none for 0).
bool PushPointer(Uint8 type, Uint8 which, Uint8 button, const RunScriptAction& action)
{
    vuz::s32 x = 0;
    vuz::s32 y = 0;
    WindowPixel(action, x, y);
    SDL_Event event = {};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.state = button ? SDL_BUTTON(button) : 0;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.which = which;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    return SDL_PushEvent(&event) == 0;
}

// A key as SDL reports one, typing its own character going down (the SDL
// symbols of printable keys are their characters).
bool PushKey(const RunScriptAction& action)
{
    const int key = vuz::sdlKeyFromKeyCode(action.code);
    if (key == 0)
        return false;
    SDL_Event event = {};
    event.type = action.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = action.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    const bool types = key == SDLK_BACKSPACE || key == SDLK_RETURN || (key >= SDLK_SPACE && key < SDLK_DELETE);
    event.key.keysym.unicode = action.down && types ? static_cast<Uint16>(key) : 0;
    return SDL_PushEvent(&event) == 0;
}

// The mouse as SDL reports it: a button of the pointer (device 0) going
// down or up, or the pointer moving.
bool PushMouse(const RunScriptAction& action)
{
    static const Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (action.code == vuz::EMIE_MOUSE_MOVED)
        return PushPointer(SDL_MOUSEMOTION, 0, 0, action);
    const bool down = action.code < vuz::EMIE_LMOUSE_LEFT_UP;
    return PushPointer(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 0, BUTTONS[action.code % 3], action);
}

} // namespace

bool PushScriptFinger(const RunScriptAction& action)
{
    const Uint8 type = action.kind == RunScriptAction::FINGER_MOVE   ? SDL_MOUSEMOTION
                       : action.kind == RunScriptAction::FINGER_DOWN ? SDL_MOUSEBUTTONDOWN
                                                                     : SDL_MOUSEBUTTONUP;
    return PushPointer(type, static_cast<Uint8>(action.finger), SDL_BUTTON_LEFT, action);
}

ScriptPlayer::ScriptPlayer(const std::string& scriptFile, std::vector<RunScriptAction> actions)
    : m_scriptFile(scriptFile), m_actions(std::move(actions)), m_next(0), m_framesAfterLast(0), m_ended(false)
{
    for (RunScriptAction& action : m_actions) {
        const bool named = action.kind == RunScriptAction::SCREENSHOT ||
                           (action.kind == RunScriptAction::WAIT && action.condition == RunScriptAction::FILE_EXISTS);
        if (!named)
            continue;
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(action.file, ignored);
        if (!absolute.empty())
            action.file = absolute.string();
    }
}

ScriptPlayer::~ScriptPlayer() {}

void ScriptPlayer::Start() { Play(false); }

void ScriptPlayer::DrawOverFrame()
{
    if (!m_pad)
        return;
    // Leaving a state releases every sprite and texture, the pad's pictures
    // with them: the pad is made again, as every level makes its own.
    if (!m_pad->HasCurrentSprite()) {
        m_pad->Release();
        m_pad->Init();
    }
    // It shows the buttons the level's own pad has (the bungee or vehicle
    // buttons), not a second set over them.
    const GSLevel* level = Game::GetCurLevel();
    if (level && level->m_pad && level->m_pad->GetButtonMode() != m_pad->GetButtonMode())
        m_pad->SetButtonMode(static_cast<BUTTON_MODE>(level->m_pad->GetButtonMode()));
    // As a level draws its pad: on top, in the screen pass, and not over
    // what covers the level's own pad (the boss hint, the pause menu).
    m_pad->Update();
    if (level && !level->IsPadShown())
        return;
    GFX_StartUIRender();
    m_pad->Draw();
    GFX_EndUIRender();
}

void ScriptPlayer::FrameDrawn() { Play(true); }

void ScriptPlayer::OnlineFrameDrawn(unsigned ms)
{
    m_onlineTime += ms;
    Play(true);
}

void ScriptPlayer::Play(bool frameDrawn)
{
    // A file the game could not load ends the run with its own line: the
    // frame was not drawn and the device closes, so nothing more plays.
    if (m_ended || IsResourceError())
        return;
    if (frameDrawn)
        WatchOnlineScreen();
    const unsigned now = GameClock() + m_onlineTime;
    bool played = false;
    while (m_next < m_actions.size()) {
        const RunScriptAction& action = m_actions[m_next];
        const bool needsFrame = action.kind == RunScriptAction::SCREENSHOT || action.kind == RunScriptAction::WAIT;
        if (action.time + m_shift > now || (needsFrame && !frameDrawn))
            return;
        if (action.kind == RunScriptAction::WAIT && !Waited(action, now))
            return;
        ++m_next;
        played = true;
        if (!PlayAction(action) || m_ended)
            return;
    }
    // The last inputs get a few frames to show.
    if (frameDrawn && !played && ++m_framesAfterLast >= GRACE_FRAMES)
        EndRun();
}

bool ScriptPlayer::Waited(const RunScriptAction& action, unsigned now)
{
    const unsigned realNow = RealClock();
    if (!m_waiting) {
        m_waiting = true;
        m_waitStart = realNow;
        m_waitStartClock = now;
    }
    if (ConditionHolds(action)) {
        m_waiting = false;
        // The actions after it play as much later as it held them.
        const unsigned held = now - m_waitStartClock;
        m_shift += held;
        std::fprintf(stderr, "wait: line %d held the script %u ms, until %u\n", action.line, held, now);
        return true;
    }
    // The deadline is real time: what is awaited (a server, a peer) runs on
    // it, not on the game clock.
    if (realNow - m_waitStart >= action.deadline * 1000u) {
        m_waiting = false;
        Fail(action, "waited " + std::to_string(action.deadline) + " s for " + DescribeWait(action));
    }
    return false;
}

void ScriptPlayer::WatchOnlineScreen()
{
    const OnlineScreen shown = OnlineScreenShown();
    if (!shown.screen || shown.busy)
        m_restFrames = 0;
    else
        m_restFrames = shown.screen == m_onlineScreen ? m_restFrames + 1 : 1;
    m_onlineScreen = shown.screen;
    m_onlineKind = shown.kind;
}

bool ScriptPlayer::ConditionHolds(const RunScriptAction& action) const
{
    switch (action.condition) {
    case RunScriptAction::GAME_STATE:
        return GameStateShown() == action.code;
    case RunScriptAction::ONLINE_SCREEN:
        return m_onlineKind == action.code && m_restFrames >= ONLINE_REST_FRAMES;
    case RunScriptAction::FILE_EXISTS: {
        std::error_code ignored;
        return std::filesystem::exists(action.file, ignored);
    }
    }
    return false;
}

bool ScriptPlayer::PlayAction(const RunScriptAction& action)
{
    std::string reason;
    switch (action.kind) {
    case RunScriptAction::FINGER_DOWN:
    case RunScriptAction::FINGER_MOVE:
    case RunScriptAction::FINGER_UP:
        if (!PushScriptFinger(action))
            return Fail(action, std::string("SDL took no event: ") + SDL_GetError());
        return true;
    case RunScriptAction::TILT:
        SetAccelerometerOverride(action.tilt[0], action.tilt[1], action.tilt[2]);
        return true;
    case RunScriptAction::SHOW_PAD:
        if (!m_pad)
            m_pad.reset(new IPhonePad());
        return true;
    case RunScriptAction::SCREENSHOT:
        if (!WriteScreenShot(Root::GetSingleton()->m_driver, action.file, reason))
            return Fail(action, reason);
        return true;
    case RunScriptAction::QUIT:
        EndRun();
        return true;
    case RunScriptAction::KEY:
        if (!PushKey(action))
            return Fail(action, "no key has the code " + std::to_string(action.code) + ", or SDL took no event");
        return true;
    case RunScriptAction::MOUSE:
        if (!PushMouse(action))
            return Fail(action, std::string("SDL took no event: ") + SDL_GetError());
        return true;
    case RunScriptAction::WAIT:
        // Over by the time it is played.
        return true;
    }
    return true;
}

bool ScriptPlayer::Fail(const RunScriptAction& action, const std::string& reason)
{
    m_error = m_scriptFile + ":" + std::to_string(action.line) + ": " + reason;
    EndRun();
    return false;
}

// Ends the run the way closing the window does; should SDL's queue be full,
// the device is closed instead, which ends the loop too.
void ScriptPlayer::EndRun()
{
    m_ended = true;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 0)
        Root::GetSingleton()->m_device->closeDevice();
}
