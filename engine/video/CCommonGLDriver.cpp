#include "video/CCommonGLDriver.h"

#include "core/os.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

CCommonGLDriver::CCommonGLDriver(const core::dimension2d<s32>& screenSize, u32, bool, io::IFileSystem* io, bool)
    : CNullDriver(io, screenSize), Orientation2D(EOO_0), Orientation3D(EOO_0), ClearColor(0), ClearDepth(1.0f)
{
}

CCommonGLDriver::~CCommonGLDriver() {}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                                 bool stencilBuffer)
{
    if (!initWindowsDriver(screenSize, windowId, bits, vsync, stencilBuffer))
        return false;
    return genericDriverInit(screenSize, stencilBuffer);
}

bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool)
{
    Name = L"";
    const c8* version = reinterpret_cast<const c8*>(glGetString(GL_VERSION));
    if (version)
        Name += core::stringw(version);
    printVersion();

    const c8* renderer = reinterpret_cast<const c8*>(glGetString(GL_RENDERER));
    const c8* vendor = reinterpret_cast<const c8*>(glGetString(GL_VENDOR));
    if (renderer && vendor) {
        os::Printer::log(renderer, vendor, ELL_INFORMATION);
        VendorName = vendor;
    }

    ClearColor = SColor(0);
    ClearDepth = 1.0f;
    glViewport(0, 0, screenSize.Width, screenSize.Height);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    clearBuffers(ECB_COLOR);
    return true;
}

bool CCommonGLDriver::beginScene()
{
    CNullDriver::beginScene();
    return true;
}

bool CCommonGLDriver::endScene()
{
    glFlush();
    CNullDriver::endScene();
    return true;
}

int CCommonGLDriver::swapBuffers(int clearFlags)
{
    if (clearFlags)
        clearBuffers(clearFlags);
    return 0;
}

void CCommonGLDriver::clearBuffers(int mask)
{
    GLbitfield bits = 0;
    if (mask & ECB_COLOR) {
        glClearColor(ClearColor.getRed() / 255.0f, ClearColor.getGreen() / 255.0f, ClearColor.getBlue() / 255.0f,
                     ClearColor.getAlpha() / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (mask & ECB_DEPTH) {
        // A depth clear only reaches the pixels the depth mask lets through.
        glDepthMask(GL_TRUE);
        glClearDepthf(ClearDepth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

} // namespace video
} // namespace vuz
