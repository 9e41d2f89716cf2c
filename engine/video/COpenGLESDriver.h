#pragma once

#include "video/CCommonGLDriver.h"

namespace vuz {
namespace video {

class IContextPresenter;

// The OpenGL ES 1 driver the device draws with.
class COpenGLESDriver : public CCommonGLDriver
{
public:
    COpenGLESDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer, io::IFileSystem* io,
                    bool antiAlias);
    ~COpenGLESDriver() override;

    // Shows the frame through the context's owner; the argument is not used.
    int swapBuffers(int clearFlags) override;
    E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES1_DRIVER; }

    // The owner of the GL context, kept (grabbed) for the buffer swap.
    void setContextPresenter(IContextPresenter* presenter);

    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
                           SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
                           SColor rightDownEdge = SColor(0, 0, 0, 0)) override;

    // GL textures
    ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool,
                                             bool) override;

protected:
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool) override;
    void createMaterialRenderers() override;
    bool initWindowsDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                           bool stencilBuffer) override;

private:
    IContextPresenter* Presenter;
};

// The sixth argument is not used. The presenter shows the finished frames;
// without one swapBuffers shows nothing.
IVideoDriver* createOpenGLES1Driver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                    bool stencilBuffer, io::IFileSystem* io, bool vsync, bool antiAlias,
                                    IContextPresenter* presenter = nullptr);

} // namespace video
} // namespace vuz
