#pragma once

#include "device/CVuzDeviceStub.h"
#include "gui/ICursorControl.h"
#include "video/IImagePresenter.h"

struct SDL_keysym;

namespace vuz {

class CEGLContext;

// The engine device over SDL 1.2 and the phone library: a portrait window
// with an OpenGL ES context, the phone's orientation and screen time-out, and
// the SDL events turned into engine events with touches rotated into the
// game's screen space.
class CVuzDeviceWin32 : public CVuzDeviceStub, public video::IImagePresenter
{
public:
    // There is no real window handle; every device uses this one.
    static constexpr u32 WINDOW_HANDLE = 0xF000;

    explicit CVuzDeviceWin32(const SVuzCreationParameters& parameters);
    ~CVuzDeviceWin32() override;

    bool run() override;
    void yield() override;
    void sleep(u32 timeMs, bool pauseTimer) override;
    void closeDevice() override;

    bool isWindowActive() const override { return Active; }
    bool isWindowFocused() const override { return Active; }
    bool isWindowMinimized() const override { return false; }

    void setWindowCaption(const wchar_t*) override {}
    void setResizeAble(bool) override {}
    bool present(video::IImage*, void*, core::rect<s32>*) override { return true; }

    bool switchToFullScreen(bool) { return true; }
    void resizeIfNecessary() {}
    void OnResized() { Resized = true; }

    // False when SDL or its window could not be made.
    bool isWindowReady() const { return WindowReady; }

    // The pointer in window coordinates, not rotated.
    class CCursorControl : public gui::ICursorControl
    {
    public:
        CCursorControl(const core::dimension2d<s32>& windowSize, u32 windowHandle);

        void setVisible(bool visible) override;
        bool isVisible() const override { return IsVisible; }

        void setPosition(const core::position2d<f32>& pos) override { setPosition(pos.X, pos.Y); }
        void setPosition(f32 x, f32 y) override;
        void setPosition(const core::position2d<s32>& pos) override { setPosition(pos.X, pos.Y); }
        void setPosition(s32 x, s32 y) override;

        const core::position2d<s32>& getPosition() override;
        core::position2d<f32> getRelativePosition() override;

        void setReferenceRect(core::rect<s32>* rect = nullptr) override;

        const core::rect<s32>& getReferenceRect() const { return ReferenceRect; }
        bool isUsingReferenceRect() const { return UseReferenceRect; }

    private:
        void readMouseState();

        core::position2d<s32> CursorPos;
        core::dimension2d<s32> WindowSize;
        core::dimension2d<f32> InvWindowSize;
        bool IsVisible;
        u32 WindowHandle;
        bool UseReferenceRect;
        core::rect<s32> ReferenceRect;
    };

    CCursorControl* getWin32CursorControl() { return Win32CursorControl; }

private:
    void createDriver();
    void postMouseEvent(SEvent& event, s32 which, s32 x, s32 y, s32 kind);
    // The mouse kind of an SDL button going down or up; -1 for none.
    s32 mouseButtonKind(u8 button, bool down) const;
    void postKeyEvent(SEvent& event, const SDL_keysym& key, bool down);
    // The touches the keys and the controller made since the last call.
    void postKeyFingers(SEvent& event);

    CVuzDeviceWin32* Device;
    bool Active;
    u32 HWnd;
    bool Resized;
    CCursorControl* Win32CursorControl;
    CEGLContext* GLContext;
    bool WindowReady;
    bool Closed;
};

// Every device enters itself under its window handle while it lives.
struct SEnvMapper
{
    u32 hWnd;
    CVuzDeviceWin32* device;
};

SEnvMapper* getEnvMapperFromHWnd(u32 hWnd);
CVuzDeviceWin32* getDeviceFromHWnd(u32 hWnd);

} // namespace vuz
