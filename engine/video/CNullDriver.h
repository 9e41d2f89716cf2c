#pragma once

#include "core/rect.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace io {
class IFileSystem;
} // namespace io

namespace video {

// The device-independent driver: it keeps the option word, the screen and
// viewport sizes and the file system, and draws nothing. Created directly it
// is the device's null driver.
class CNullDriver : public IVideoDriver
{
public:
    CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
    ~CNullDriver() override;

    bool beginScene() override { return true; }
    bool endScene() override { return true; }
    int swapBuffers(int) override { return 1; }
    void clearBuffers(int) override {}

    void setClearColor(const SColor&) override {}
    SColor getClearColor() const override { return SColor(0); }
    void setClearDepth(f32) override {}
    f32 getClearDepth() const override { return 1.0f; }

    const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
    const wchar_t* getName() const override;
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }

    void setOrthoOrientation(E_ORTHO_ORIENTATION) override {}
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return EOO_0; }
    void setOrientation3D(E_ORTHO_ORIENTATION) override {}
    E_ORTHO_ORIENTATION getOrientation3D() const override { return EOO_0; }

    bool getOption(u32 option) const override;
    void setOption(u32 option, bool value) override;

    const core::rect<s32>& getViewPort() const { return ViewPort; }
    io::IFileSystem* getFileSystem() const { return FileSystem; }

protected:
    io::IFileSystem* FileSystem;
    core::rect<s32> ViewPort;
    core::dimension2d<s32> ScreenSize;
    u32 DriverOptions;
};

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace vuz
