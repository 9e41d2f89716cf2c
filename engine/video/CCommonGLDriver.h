#pragma once

#include "core/vuzString.h"
#include "video/CNullDriver.h"

namespace vuz {
namespace video {

// The fixed-function OpenGL ES 1.x renderer under the GL ES leaf. Every GL
// call of the driver is made in this class or in the leaf.
class CCommonGLDriver : public CNullDriver
{
public:
    // The u32 and the two flags are not used at this level.
    CCommonGLDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer,
                    io::IFileSystem* io, bool antiAlias);
    ~CCommonGLDriver() override;

    // The leaf's window part first, then the GL start-up state.
    bool initDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                    bool stencilBuffer);

    bool beginScene() override;
    bool endScene() override;
    int swapBuffers(int clearFlags) override;
    void clearBuffers(int mask) override;

    void setClearColor(const SColor& color) override { ClearColor = color; }
    SColor getClearColor() const override { return ClearColor; }
    void setClearDepth(f32 depth) override { ClearDepth = depth; }
    f32 getClearDepth() const override { return ClearDepth; }

    const wchar_t* getName() const override { return Name.c_str(); }
    E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }

    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { Orientation2D = orientation; }
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Orientation2D; }
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { Orientation3D = orientation; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }

    // The GL_VENDOR text read at start-up.
    core::stringc getVendorInfo() override { return VendorName; }

protected:
    // The window and the context come from the device.
    virtual bool initWindowsDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                   bool vsync, bool stencilBuffer) = 0;

    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

private:
    core::stringw Name;
    E_ORTHO_ORIENTATION Orientation2D;
    E_ORTHO_ORIENTATION Orientation3D;
    SColor ClearColor;
    f32 ClearDepth;
    core::stringc VendorName;
};

} // namespace video
} // namespace vuz
