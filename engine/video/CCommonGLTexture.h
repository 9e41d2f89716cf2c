#pragma once

#include "video/IGLTexture.h"
#include "video/IImage.h"

#include <GLES/gl.h>

namespace vuz {
namespace io {
class IReadFile;
}
namespace video {

class CCommonGLDriver;

// A GL texture object made from a software image, a native texture file or
// as an empty render target filled from the colour buffer.
class CCommonGLTexture : public IGLTexture
{
public:
    CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver);
    // From a native texture file ("BTEX" + PVR); invalid when the file is refused.
    CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
    // Render target; only the first flag (a depth texture) is read.
    CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver, bool depth,
                     bool, bool);
    // Zero size, no GL object.
    CCommonGLTexture(const c8* name, CCommonGLDriver* driver);
    ~CCommonGLTexture() override;

    CCommonGLTexture(const CCommonGLTexture&) = delete;
    CCommonGLTexture& operator=(const CCommonGLTexture&) = delete;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
    const core::dimension2d<s32>& getSize() const override;
    E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
    ECOLOR_FORMAT getColorFormat() const override = 0;
    u32 getPitch() const override;
    void regenerateMipMapLevels() override;
    void copyPixelsFromColorBuffer(const core::rect<s32>& rect) override;

    u32 getOpenGLTextureName() const override { return TextureName; }
    u32 getOpenGLDepthTextureName() const { return DepthTextureName; }
    bool isValid() const { return TextureName != 0; }
    // Sends the changed sampling parameters to the texture bound on the active unit.
    void updateParameters();
    bool isFrameBufferObject() const { return FrameBufferName != 0; }
    void setIsRenderTarget(bool on);
    void bindRTT();
    void unbindRTT();

    GLenum getInternalFormat() const { return InternalFormat; }
    GLenum getPixelFormat() const { return PixelFormat; }
    GLenum getPixelType() const { return PixelType; }
    bool hasHardwareMipMaps() const { return HardwareMipMaps; }

protected:
    void getImageData(IImage* image);
    void processColorFormat();
    void copyTexture(bool newTexture);
    ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format) const;
    bool checkFBOStatus();
    // Enters the texture's first level of that size in the GL texture census
    // (once a GL object exists); the destructor takes it out.
    void enterCensus(const core::dimension2d<s32>& uploaded);

    core::dimension2d<s32> ImageSize{0, 0};
    CCommonGLDriver* Driver;
    IImage* Image = nullptr;
    GLuint TextureName = 0;
    GLuint DepthTextureName = 0;
    GLenum InternalFormat = GL_RGBA;
    GLenum PixelFormat = GL_RGBA;
    GLenum PixelType = GL_UNSIGNED_BYTE;
    GLuint FrameBufferName = 0;
    GLuint RTTDepthName = 0;
    GLuint RTTStencilName = 0;
    bool HardwareMipMaps = false;
    bool RTTDepthRequested = false;
    bool ReadOnlyLock = false;
    bool Counted = false;
    u64 CountedBytes = 0;
};

// Puts the driver's record of the bound texture back in line with GL after a
// constructor has bound its own texture object directly.
class CCommonGLTextureStateBackup
{
public:
    explicit CCommonGLTextureStateBackup(CCommonGLDriver* driver);
    ~CCommonGLTextureStateBackup();

    CCommonGLTextureStateBackup(const CCommonGLTextureStateBackup&) = delete;
    CCommonGLTextureStateBackup& operator=(const CCommonGLTextureStateBackup&) = delete;

private:
    CCommonGLDriver* Driver;
    u32 Unit;
    ITexture* Texture;
};

// Reads a PVR version 2 image (after a prefix of prefixLength bytes, the
// file being positioned behind it) into a new GL texture. Returns its name,
// 0 on failure, in which case no texture object is left behind.
GLuint loadPVRTexture(io::IReadFile* file, core::dimension2d<s32>& size, s32& internalFormat, u32& pixelFormat,
                      u32& pixelType, u32& levelCount, CCommonGLDriver* driver, u32 prefixLength);

} // namespace video
} // namespace vuz
