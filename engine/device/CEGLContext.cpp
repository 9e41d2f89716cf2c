/*
 * Builds an OpenGL ES context through EGL by one of two routes, which differ in how they find a
 * display, a config and a surface and then meet in makeContext. The handles are filled in the
 * order display, surface, context, and release undoes whatever part of that chain exists. A failed
 * step therefore leaves the object empty, and create hands back null instead of a half-made
 * context. A null Display marks the empty state that present and release test for.
 */
#include "device/CEGLContext.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

// Under the sanitizers the display is never terminated: that would unload
// Mesa's driver, and its leftovers would then be reported without the library
// name that lets them be suppressed.
#if defined(__SANITIZE_ADDRESS__)
#define VUZ_KEEP_EGL_DISPLAY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VUZ_KEEP_EGL_DISPLAY 1
#endif
#endif

namespace vuz {

namespace {
const EGLint CONTEXT_ATTRIBUTES[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};

bool sdlShowsX11Window()
{
    // SDL returns null while its video part is not initialised; that counts as no X11 window and
    // leads to the off-screen route.
    char name[32] = {};
    return SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, "x11") == 0;
}
} // namespace

CEGLContext::CEGLContext() : Display(nullptr), Surface(nullptr), Context(nullptr), WindowSurface(false) {}

CEGLContext::~CEGLContext() { release(); }

CEGLContext* CEGLContext::create(const core::dimension2d<s32>& windowSize)
{
    CEGLContext* context = new CEGLContext();
    const bool made = sdlShowsX11Window() ? context->initWindow() : context->initOffscreen(windowSize);
    if (!made) {
        context->drop();
        return nullptr;
    }
    return context;
}

bool CEGLContext::fail(const char* step)
{
    // The error code is read before release, whose own EGL calls would replace it.
    std::fprintf(stderr, "EGL error: %s failed (0x%04X)\n", step, static_cast<unsigned>(eglGetError()));
    release();
    return false;
}

bool CEGLContext::initWindow()
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo checks the version the caller filled in, so this must come first.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
        // Display is still null here, so there is nothing to release, and the message does without
        // an EGL error code.
        std::fprintf(stderr, "EGL error: SDL shows no X11 window\n");
        return false;
    }
    // SDL draws through a second connection; the event connection stays SDL's own.
    ::Display* x11 = info.info.x11.gfxdisplay ? info.info.x11.gfxdisplay : info.info.x11.display;
    const Window window = info.info.x11.window;

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11, window, &attributes)) {
        std::fprintf(stderr, "EGL error: the X11 window has no attributes\n");
        return false;
    }
    const EGLint visualId = static_cast<EGLint>(XVisualIDFromVisual(attributes.visual));

    Display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x11, nullptr);
    if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, nullptr, nullptr))
        return fail("eglInitialize (X11)");

    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                             EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLint count = 0;
    // Without an array the call only reports how many configs match; that count sizes the array
    // for the second call.
    if (!eglChooseConfig(Display, wanted, nullptr, 0, &count) || count <= 0)
        return fail("eglChooseConfig (window)");
    EGLConfig* configs = new EGLConfig[count];
    eglChooseConfig(Display, wanted, configs, count, &count);
    // SDL made the window with its own visual; only a config of that visual can draw into it.
    EGLConfig chosen = nullptr;
    for (EGLint i = 0; i < count && !chosen; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(Display, configs[i], EGL_NATIVE_VISUAL_ID, &id) && id == visualId)
            chosen = configs[i];
    }
    // Only the array goes; the chosen handle belongs to the display and stays valid without it.
    delete[] configs;
    if (!chosen) {
        // Finding no match is not an EGL error, so fail would print a meaningless code; the
        // visual's id is shown instead.
        std::fprintf(stderr, "EGL error: no config matches the window's visual 0x%X\n", static_cast<unsigned>(visualId));
        release();
        return false;
    }

    Surface = eglCreateWindowSurface(Display, chosen, static_cast<EGLNativeWindowType>(window), nullptr);
    if (Surface == EGL_NO_SURFACE)
        return fail("eglCreateWindowSurface");
    WindowSurface = true;
    return makeContext(chosen);
}

bool CEGLContext::initOffscreen(const core::dimension2d<s32>& size)
{
    Display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, nullptr, nullptr))
        return fail("eglInitialize (surfaceless)");

    // The colour sizes are minimums and are requested here because no window visual dictates the
    // format.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                             EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(Display, wanted, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig (pbuffer)");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, size.Width, EGL_HEIGHT, size.Height, EGL_NONE};
    Surface = eglCreatePbufferSurface(Display, config, surfaceAttributes);
    if (Surface == EGL_NO_SURFACE)
        return fail("eglCreatePbufferSurface");
    return makeContext(config);
}

bool CEGLContext::makeContext(void* config)
{
    // eglCreateContext makes a context for the API bound at that moment, so the binding comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("eglBindAPI");
    Context = eglCreateContext(Display, config, EGL_NO_CONTEXT, CONTEXT_ATTRIBUTES);
    if (Context == EGL_NO_CONTEXT)
        return fail("eglCreateContext");
    if (!eglMakeCurrent(Display, Surface, Surface, Context))
        return fail("eglMakeCurrent");
    return true;
}

bool CEGLContext::present()
{
    if (!Display || !Surface)
        return false;
    // For the off-screen buffer EGL defines the swap as having no effect, and it still succeeds.
    return eglSwapBuffers(Display, Surface) == EGL_TRUE;
}

void CEGLContext::release()
{
    if (!Display)
        return;
    // EGL puts off destroying a context or surface that is current, so both are unbound first.
    eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (Context)
        eglDestroyContext(Display, Context);
    if (Surface)
        eglDestroySurface(Display, Surface);
#if !defined(VUZ_KEEP_EGL_DISPLAY)
    eglTerminate(Display);
#endif
    // Cleared handles turn a second call into a no-op, as when the destructor runs after fail or
    // an explicit release.
    Display = Surface = Context = nullptr;
    WindowSurface = false;
}

} // namespace vuz

// Xlib's CurrentTime macro must not reach the scene manager's member of that
// name in the files compiled after this one in a batch.
#undef CurrentTime
