/*
 * Fills and hands out the pointers kept in the Root singleton, and handles the application losing
 * and regaining the foreground. The GFX functions pass their call on to Root's Graphics and do
 * nothing while it is null. Keyboard, mouse and touch pad are looked up in InputManager on first
 * use and then cached in Root. SetInterrupt releases held input, pauses a running level and the
 * sound, and on return resumes the sound if music had been playing. ReleaseAllSingleton deletes
 * the managers and Root itself.
 */
#include "common/Root.h"

#include "ai/framework/Physics.h"
#include "app/Game.h"
#include "common/ASpriteManager.h"
#include "common/BinaryPackageManager.h"
#include "common/CSoundManager.h"
#include "common/FontManager.h"
#include "common/Graphics.h"
#include "common/InGameMediaPlayer.h"
#include "common/IPhonePad.h"
#include "common/InputManager.h"
#include "common/Keyboard.h"
#include "common/Mouse.h"
#include "common/SafeDelete.h"
#include "common/TextureCache.h"
#include "common/TouchPad.h"
#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "nodes/BCSceneNodeFactory.h"
#include "scene/ISceneManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"

bool g_pausedByInterruption = false;
bool isBGMPlayingWhenInterrupt = false;

// The other fields start at zero: every allocation is zero-filled.
Root::Root() : m_device(nullptr), m_driver(nullptr), m_graphics(nullptr), m_keyboard(nullptr), m_mouse(nullptr), m_touchPad(nullptr)
{
}

void Root::RegisterSceneManager(vuz::scene::ISceneManager* sceneManager)
{
    m_sceneManager = sceneManager;
    // Without a scene manager the camera pointer goes too, so that it does not outlast the scene
    // it came from.
    if (!sceneManager) {
        m_camera = nullptr;
        return;
    }
    InitSceneNodeFactory(sceneManager);
    InitSceneNodeAnimatorFactory(sceneManager);
    // The camera is copied at this moment; a later change of the active camera is not followed
    // here.
    m_camera = sceneManager->getActiveCamera();
}

void GFX_Start2DRender(float x, float y)
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->Start2DRender(x, y);
}

void GFX_End2DRender()
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->End2DRender();
}

void GFX_StartUIRender()
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->StartUIRender();
}

void GFX_EndUIRender()
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->EndUIRender();
}

namespace {
// The device under the name when it has the wanted type. A miss is not kept,
// so the lookup is tried again on the next call.
InputDevice* FindStandardDevice(InputDevice*& cache, const char* name, int type)
{
    // The type is compared before the pointer is kept, because the getters below use static_cast,
    // which checks nothing at run time. Once kept, a device is returned without asking
    // InputManager again.
    if (!cache) {
        InputDevice* device = InputManager::GetSingleton()->GetInputDevice(name);
        if (device && device->GetType() == type)
            cache = device;
    }
    return cache;
}

// A key held when the application lost the foreground would stay down after
// it came back, because its release never arrives.
void ReleaseHeldKeys()
{
    Root* root = Root::GetSingleton();
    Keyboard* keyboard = root->GetKeyBoard();
    Mouse* mouse = root->GetMouse();
    if (!keyboard)
        return;
    // An entry describes its key twice: the mask asks whether it is down, the raw code releases
    // it. This runs before ClearAllKeys, while the held state can still be asked for.
    for (const KeyListEntry& entry : KEY_LIST) {
        if (keyboard->IsKeyDown(entry.mask))
            keyboard->ReleaseKey(entry.rawCode);
    }
    keyboard->ClearAllKeys();
    if (mouse)
        mouse->ClearAllButtons();
}
} // namespace

Keyboard* Root::GetKeyBoard()
{
    return static_cast<Keyboard*>(FindStandardDevice(m_keyboard, KEYBOARD_NAMES[0], INPUT_DEVICE_KEYBOARD));
}

Mouse* Root::GetMouse()
{
    return static_cast<Mouse*>(FindStandardDevice(m_mouse, MOUSE_NAME, INPUT_DEVICE_MOUSE));
}

TouchPad* Root::GetTouchPad()
{
    return static_cast<TouchPad*>(FindStandardDevice(m_touchPad, TOUCHPAD_NAME, INPUT_DEVICE_TOUCHPAD));
}

namespace {
// A level that is being played (not loading, not showing its tutorial, not the
// ending) is paused when the application loses the foreground.
void PauseRunningLevel(GSManager* manager)
{
    GSLevel* level = Game::m_Curlevel;
    // The current state is used without a null check, so the caller must have made sure there is
    // one, as SetInterrupt does. The level pointer is tested before the calls made through it.
    if (manager->GetCurrentState()->GetStateId() != GSManager::GS_LEVEL || !level || !level->HasLoadingFinished()
        || level->m_bTutorialShowing || Game::m_curLevelType == Game::LEVEL_TYPE_ENDING)
        return;
    manager->PushGameState(GSManager::GS_IGM_MENU);
    g_pausedByInterruption = true;
    if (level->m_pad)
        level->m_pad->ClearAllKeys();
    if (TouchPad* touchPad = Root::GetSingleton()->GetTouchPad())
        touchPad->reset();
}
} // namespace

void SetInterrupt(bool interrupted)
{
    // Done in both directions, on losing the foreground and on coming back.
    ReleaseHeldKeys();

    if (!interrupted) {
        if (isBGMPlayingWhenInterrupt)
            CSoundManager::GetSingleton()->ResumeSoundAll();
        return;
    }

    GSManager* manager = GSManager::GetSingleton();
    // With no current state there is no level to pause, and the sound is left alone as well.
    if (!manager->GetCurrentState())
        return;
    PauseRunningLevel(manager);
    // Asked before the pause below, so that the answer describes the moment of the interruption.
    isBGMPlayingWhenInterrupt = CSoundManager::GetSingleton()->IsBGMPlaying();
    CSoundManager::GetSingleton()->PauseSoundALl();
}

void ReleaseAllSingleton()
{
    SAFE_DELETE(CSoundManager::Instance());
    SAFE_DELETE(InputManager::Instance());
    SAFE_DELETE(ASpriteManager::Instance());
    SAFE_DELETE(FontManager::Instance());
    SAFE_DELETE(Physics::Instance());
    SAFE_DELETE(BinaryPackageManager::Instance());
    SAFE_DELETE(TextureCache::Instance());
    SAFE_DELETE(Root::Instance());
    SAFE_DELETE(InGameMediaPlayer::Instance());
}
