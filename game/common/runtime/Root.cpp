/*
 * Gives the rest of the game access to the engine objects held by the Root singleton. The free
 * functions read one of its pointers at the moment of the call and, where they would use the
 * object, cope with its absence by returning null or 0 or by drawing nothing. The input device
 * getters share one lookup that fills Root's cached pointers on first success.
 */
#include "common/runtime/Root.h"

#include "common/draw2d/Graphics.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/InGameMediaPlayer.h"
#include "device/VuzDevice.h"
#include "nodes/BCSceneNodeAnimatorFactory.h"
#include "nodes/BCSceneNodeFactory.h"
#include "scene/ISceneManager.h"

// The other fields start at zero: every allocation is zero-filled.
Root::Root()
    : m_device(nullptr), m_driver(nullptr), m_graphics(nullptr), m_keyboard(nullptr), m_mouse(nullptr),
      m_touchPad(nullptr), m_timer(nullptr), m_fader(nullptr)
{
}

Graphics* CurrentGraphics()
{
    return Root::GetSingleton()->m_graphics;
}

vuz::video::IVideoDriver* CurrentDriver()
{
    return Root::GetSingleton()->m_driver;
}

vuz::scene::ISceneManager* DeviceSceneManager()
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    return device ? device->getSceneManager() : nullptr;
}

unsigned FrameIntervalTime()
{
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    return timer ? timer->GetIntervalTime() : 0;
}

unsigned FrameCurrentTime()
{
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    return timer ? timer->GetCurrentTime() : 0;
}

// Expects m_device to be set already; without it the animator factory gets a null timer. Passing
// null forgets the manager and its camera together, so no camera pointer is left behind from a
// scene that is gone.
void Root::RegisterSceneManager(vuz::scene::ISceneManager* sceneManager)
{
    m_sceneManager = sceneManager;
    if (!sceneManager) {
        m_camera = nullptr;
        return;
    }
    InitSceneNodeFactory(sceneManager);
    InitSceneNodeAnimatorFactory(sceneManager, m_device ? m_device->getTimer() : nullptr);
    // A snapshot: if the manager's active camera changes later, this pointer does not follow by
    // itself.
    m_camera = sceneManager->getActiveCamera();
}

// The object is looked up afresh in each of these four functions, so m_graphics should not change
// between a start and its matching end.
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

void StopInGameMediaPlayer()
{
    InGameMediaPlayer::GetSingleton();
}

void ShutDownInGameMediaPlayer()
{
    InGameMediaPlayer::GetSingleton();
}

namespace {
// The device under the name when it has the wanted type. A miss is not kept,
// so the lookup is tried again on the next call.
InputDevice* FindStandardDevice(InputDevice*& cache, const char* name, int type)
{
    // The cache is a reference to the Root member, so filling it here spares the next call the
    // lookup. A filled cache is not checked again, which means the device has to outlive its use
    // through Root.
    if (!cache) {
        InputDevice* device = InputManager::GetSingleton()->GetInputDevice(name);
        if (device && device->GetType() == type)
            cache = device;
    }
    return cache;
}
} // namespace

Keyboard* Root::GetKeyBoard()
{
    // The downcast relies on the type test in FindStandardDevice: a device of another type under
    // this name is not cached and gives null.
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
