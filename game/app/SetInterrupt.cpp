#include "app/SetInterrupt.h"

#include "common/input/IPhonePad.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

bool isBGMPlayingWhenInterrupt = false;
bool isPausingWhenInterrupt = false;
bool g_soundsRecordedAtInterrupt = false;

namespace {
// A key held when the application lost the foreground would stay down after
// it came back, because its release never arrives.
void ReleaseHeldKeys()
{
    Root* root = Root::GetSingleton();
    Keyboard* keyboard = root->GetKeyBoard();
    Mouse* mouse = root->GetMouse();
    if (!keyboard)
        return;
    for (const KeyListEntry& entry : KEY_LIST) {
        if (keyboard->IsKeyDown(entry.mask))
            keyboard->ReleaseKey(entry.rawCode);
    }
    keyboard->ClearAllKeys();
    if (mouse)
        mouse->ClearAllButtons();
}

// From the first end-of-level trophy to the change of state: a pause menu on
// top would stop the heroes' exit, and the change would leave it behind.
bool IsLevelEnding(const GSLevel* level)
{
    return level->m_bLevelEnded || level->m_endAnimType != -1 || Game::m_enterNextLevelIdByTrophyScreen != -1;
}

// A level that is being played (not loading, not showing its tutorial, not
// ending, not the ending) is paused when the application loses the foreground.
void PauseRunningLevel(GSManager* manager)
{
    GSLevel* level = Game::m_Curlevel;
    if (manager->GetCurrentState()->GetStateId() != GSManager::GS_LEVEL || !level || !level->HasLoadingFinished()
        || level->m_bTutorialShowing || IsLevelEnding(level) || Game::m_curLevelType == LEVEL_TYPE_ENDING)
        return;
    manager->PushGameState(GSManager::GS_IGM_MENU);
    g_pausedByInterruption = true;
    if (level->m_pad)
        level->m_pad->ClearAllKeys();
    if (TouchPad* touchPad = Root::GetSingleton()->GetTouchPad())
        touchPad->reset();
}

// Only the first deactivation of an interruption records the sounds: a
// repeated one would find the music already paused and forget it played.
void PauseSounds()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (!g_soundsRecordedAtInterrupt) {
        isBGMPlayingWhenInterrupt = sound->IsBGMPlaying();
        isPausingWhenInterrupt = sound->IsBGMPaused();
        g_soundsRecordedAtInterrupt = true;
    }
    sound->PauseSoundALl();
}

// Back to the sounds' state before the interruption. Left paused without
// music, the manager would never forget an ended effect again.
void RestoreSounds()
{
    if (!g_soundsRecordedAtInterrupt)
        return;
    g_soundsRecordedAtInterrupt = false;
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (isBGMPlayingWhenInterrupt)
        sound->ResumeSoundAll();
    else if (!isPausingWhenInterrupt)
        sound->Reset();
}
} // namespace

void SetInterrupt(bool interrupted)
{
    InGameMediaPlayer::GetSingleton();
    ReleaseHeldKeys();

    if (!interrupted) {
        RestoreSounds();
        return;
    }

    GSManager* manager = GSManager::GetSingleton();
    if (!manager->GetCurrentState())
        return;
    PauseRunningLevel(manager);
    PauseSounds();
}
