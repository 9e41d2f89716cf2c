#pragma once

#include "common/base/Singleton.h"

#include <cstdint>

namespace vuz {
class VuzDevice;
namespace video {
class IVideoDriver;
}
namespace scene {
class ISceneManager;
class ICameraSceneNode;
}
} // namespace vuz

class CApplication;
class FadeInOut;
class Graphics;
class InputDevice;
class Keyboard;
class Mouse;
class TouchPad;
class UniqueTimer;

// The game's hub: every part of the game reaches the engine through it. It
// holds plain pointers and no references.
class Root : public Singleton<Root>
{
public:
    Root();
    virtual ~Root() = default;

    // Keeps the manager and its camera of the moment, and registers the
    // game's factories with it; set m_device first, whose timer stamps new
    // animators.
    void RegisterSceneManager(vuz::scene::ISceneManager* sceneManager);

    // The standard devices "KEYBOARD_0", "MOUSE_0" and "TOUCHPAD_0", looked up
    // by name on first use and kept. A failed lookup is not kept, so it is
    // tried again until the devices exist. Null also when the name belongs to
    // a device of another type.
    Keyboard* GetKeyBoard();
    Mouse* GetMouse();
    TouchPad* GetTouchPad();

    vuz::VuzDevice* m_device;
    vuz::video::IVideoDriver* m_driver;
    std::int32_t m_unused;
    Graphics* m_graphics;
    CApplication* m_application;
    vuz::scene::ISceneManager* m_sceneManager;
    vuz::scene::ICameraSceneNode* m_camera;
    InputDevice* m_keyboard;
    InputDevice* m_mouse;
    InputDevice* m_touchPad;
    // The application's timer while the application exists (it registers
    // it), so that the layers below the application read the frame time.
    UniqueTimer* m_timer;
    // The application's screen fader while the application exists, for the
    // level's fade-in.
    FadeInOut* m_fader;
};

// The root's 2D object and video driver; null while there is none.
Graphics* CurrentGraphics();
vuz::video::IVideoDriver* CurrentDriver();
// The device's scene manager; null without a device.
vuz::scene::ISceneManager* DeviceSceneManager();

// The last frame's step of the application timer in ms; 0 without one.
unsigned FrameIntervalTime();
// The game clock of the application timer in ms (its clamped steps summed);
// 0 without one.
unsigned FrameCurrentTime();

// Drawing brackets of the 2D object; nothing happens without one. World
// drawing goes between the first pair, screen-space drawing between the second.
void GFX_Start2DRender(float x, float y);
void GFX_End2DRender();
void GFX_StartUIRender();
void GFX_EndUIRender();

// The phone's music player has nothing to stop or shut down here; both only
// make sure the in-game player exists, as every other user does.
void StopInGameMediaPlayer();
void ShutDownInGameMediaPlayer();
