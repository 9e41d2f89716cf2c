#pragma once

#include "core/dimension2d.h"
#include "video/IContextPresenter.h"

namespace vuz {

// The OpenGL ES 1.1 context of the device's window. Desktop SDL 1.2 cannot
// make a GL ES context, so it is made with EGL: on SDL's X11 window when SDL
// shows one, otherwise (the "dummy" video driver, for instance) on an
// off-screen buffer of the window's size, which draws and reads back alike.
class CEGLContext : public video::IContextPresenter
{
public:
    // Call after SDL_SetVideoMode. Null, with a message on standard error,
    // when no context could be made; otherwise the context is current.
    static CEGLContext* create(const core::dimension2d<s32>& windowSize);

    ~CEGLContext() override;

    // eglSwapBuffers; false once the context is released.
    bool present() override;

    // Gives the context, its surface and its display back; must happen
    // before SDL closes the window system. Later GL calls do nothing.
    void release();

    bool isWindowSurface() const { return WindowSurface; }
    bool isReleased() const { return Display == nullptr; }

private:
    CEGLContext();

    bool initWindow();
    bool initOffscreen(const core::dimension2d<s32>& size);
    bool makeContext(void* config);
    bool fail(const char* step);

    // EGL handles, kept untyped so that includers do not get the window
    // system's headers.
    void* Display;
    void* Surface;
    void* Context;
    bool WindowSurface;
};

} // namespace vuz
