/*
 * Sets up a display, a pbuffer surface and a context in the constructor, makes them current on the
 * calling thread, and releases them in the destructor. The constructor reports no error: it stops
 * or carries on with empty handles, and isCurrent() stays false, so callers ask it before they
 * make GL calls.
 */
#pragma once

// A headless OpenGL ES 1.1 context (an EGL pbuffer on Mesa's surfaceless
// platform) for tests that drive the GL driver without a device.

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace test {

class GLESContext
{
public:
    GLESContext(int width, int height)
    {
        Display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, nullptr, nullptr)) {
            // An empty display tells the destructor that nothing was set up.
            Display = EGL_NO_DISPLAY;
            return;
        }
        const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 16, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(Display, wanted, &config, 1, &count) || count < 1 || !eglBindAPI(EGL_OPENGL_ES_API))
            return;
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        Surface = eglCreatePbufferSurface(Display, config, size);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        Context = eglCreateContext(Display, config, EGL_NO_CONTEXT, version);
        // If just one of the two was created, Current stays false and the destructor still
        // destroys that one.
        Current = Surface != EGL_NO_SURFACE && Context != EGL_NO_CONTEXT
                  && eglMakeCurrent(Display, Surface, Surface, Context);
    }

    ~GLESContext()
    {
        if (Display == EGL_NO_DISPLAY)
            return;
        // EGL puts off destroying a context or surface that is still current, so both are unbound
        // first.
        eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (Context != EGL_NO_CONTEXT)
            eglDestroyContext(Display, Context);
        if (Surface != EGL_NO_SURFACE)
            eglDestroySurface(Display, Surface);
    }

    // A copy would destroy the same handles twice.
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    bool isCurrent() const { return Current; }

private:
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLSurface Surface = EGL_NO_SURFACE;
    EGLContext Context = EGL_NO_CONTEXT;
    bool Current = false;
};

} // namespace test
