// Any bytes as a native texture file ("BTEX", "pvr\0", a PVR header, the
// levels) through the GL ES texture's file constructor on a headless
// context: the loader must upload every level whole or refuse the file, and
// never read past the bytes it holds. Mesa has no PVRTC, so PVRTC levels go
// through the software decoder on the way.

#include "FuzzReadFile.h"

#include "engine/video/GLESContext.h"
#include "video/COpenGLESDriver.h"
#include "video/COpenGLESTexture.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

vuz::video::CCommonGLDriver* driver()
{
    static test::GLESContext context(64, 64);
    if (!context.isCurrent()) {
        std::fprintf(stderr, "native_texture_fuzzer: no EGL surfaceless display\n");
        std::abort();
    }
    static vuz::video::CCommonGLDriver* made = static_cast<vuz::video::CCommonGLDriver*>(
        vuz::video::createOpenGLES1Driver({64, 64}, 0, 32, false, nullptr, false, false));
    if (!made) {
        std::fprintf(stderr, "native_texture_fuzzer: no GL ES 1 driver\n");
        std::abort();
    }
    return made;
}

} // namespace

// The loader reads the file in one piece, so how the file seeks plays no part.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile file(data, size, false, "fuzz.btex");
    auto* texture = new vuz::video::COpenGLESTexture(&file, "fuzz", driver());
    const GLuint name = texture->getOpenGLTextureName();
    // A refused file leaves no size behind; a loaded one has a real GL texture.
    if ((name == 0) != (texture->getSize() == vuz::core::dimension2d<vuz::s32>(0, 0)) || (name && !glIsTexture(name)))
        std::abort();
    texture->drop();
    return 0;
}
