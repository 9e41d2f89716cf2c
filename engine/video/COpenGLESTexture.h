#pragma once

#include "video/CCommonGLTexture.h"

namespace vuz {
namespace video {

// The textures of the OpenGL ES 1 driver.
class COpenGLESTexture : public CCommonGLTexture
{
public:
    COpenGLESTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
        : CCommonGLTexture(image, name, driver)
    {
    }
    COpenGLESTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
        : CCommonGLTexture(file, name, driver)
    {
    }
    COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver, bool depth)
        : CCommonGLTexture(size, name, driver, depth, true, false)
    {
    }

    E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES1_DRIVER; }
    // 10 (no image format) for compressed, luminance and 4-4-4-4 textures.
    ECOLOR_FORMAT getColorFormat() const override;
};

} // namespace video
} // namespace vuz
