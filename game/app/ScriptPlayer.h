#pragma once

#include "app/GameMain.h"
#include "common/runtime/RunScript.h"

#include <memory>
#include <string>
#include <vector>

class IPhonePad;
class LumoraState;

// A finger action (down, move or up) as the phone's SDL reports one: a
// left-button mouse event whose device field is the finger, at the window
// pixel of the logical point. False when SDL's queue refuses it.
bool PushScriptFinger(const RunScriptAction& action);

// Plays a run script into the running game. Fingers enter as SDL mouse
// events carrying the finger in the device field, at window pixels, so they
// take the device's own way to the touch pad and its listeners; keys and the
// mouse's buttons enter as SDL's key and button events.
//
// Actions play in script order once the game clock has reached their time,
// checked before the first frame and after each drawn frame, before it is
// shown: a finger is seen by the next frame, a screenshot shows the frame just
// drawn (one due before the first frame waits for it). A wait holds the
// script from the first drawn frame it is due on until a drawn frame on which
// its condition holds, and the times after it move on by as long as it held
// the script (not at all when the condition held at once); its deadline
// counts on the application's real-time clock. After the last action the run
// ends a few frames later unless the script quit; an action that cannot be
// played, or a wait past its deadline, ends it at once. Once a file of the
// game could not be loaded nothing more plays: that ends the run.
class ScriptPlayer : public IFrameObserver
{
public:
    // Frames drawn after the last action before a script without quit ends.
    static constexpr int GRACE_FRAMES = 3;
    // Drawn frames in a row on which the online client must be at rest.
    static constexpr int ONLINE_REST_FRAMES = 3;

    // Relative screenshot names are taken from the current folder now, before
    // start-up changes it. scriptFile names the script in messages.
    ScriptPlayer(const std::string& scriptFile, std::vector<RunScriptAction> actions);
    ~ScriptPlayer() override;

    // After start-up, before the first frame.
    void Start();

    void DrawOverFrame() override;
    void FrameDrawn() override;
    void OnlineFrameDrawn(unsigned ms) override;

    // Set when an action could not be played: the script line and why.
    bool HasFailed() const { return !m_error.empty(); }
    const std::string& GetError() const { return m_error; }

    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

private:
    void Play(bool frameDrawn);
    // After a drawn frame, the wait at m_next: true once it is over.
    bool Waited(const RunScriptAction& action, unsigned now);
    bool ConditionHolds(const RunScriptAction& action) const;
    // After each drawn frame: how long the online client's screen has been at rest.
    void WatchOnlineScreen();
    bool PlayAction(const RunScriptAction& action);
    bool Fail(const RunScriptAction& action, const std::string& reason);
    void EndRun();

    std::string m_scriptFile;
    std::vector<RunScriptAction> m_actions;
    size_t m_next;
    int m_framesAfterLast;
    bool m_ended;
    // Time spent in the online client's frames, which the game clock misses.
    unsigned m_onlineTime = 0;
    // How much later than written the actions play, by the waits so far.
    unsigned long long m_shift = 0;
    // The wait under way: whether it has begun, and when, by the real-time
    // clock and by the script's clock.
    bool m_waiting = false;
    unsigned m_waitStart = 0;
    unsigned m_waitStartClock = 0;
    // The online client's screen on the last drawn frame (null for none), its
    // kind, and the drawn frames in a row that screen has been shown at rest.
    const LumoraState* m_onlineScreen = nullptr;
    int m_onlineKind = -1;
    int m_restFrames = 0;
    // The on-screen pad over every frame, once the script shows it.
    std::unique_ptr<IPhonePad> m_pad;
    std::string m_error;
};
