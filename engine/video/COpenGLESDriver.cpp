#include "video/COpenGLESDriver.h"

#include "video/IContextPresenter.h"

namespace vuz {
namespace video {

COpenGLESDriver::COpenGLESDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer,
                                 io::IFileSystem* io, bool antiAlias)
    : CCommonGLDriver(screenSize, windowId, stencilBuffer, io, antiAlias), Presenter(nullptr)
{
}

COpenGLESDriver::~COpenGLESDriver()
{
    // Dropped last: the context must outlive every GL object of the driver.
    setContextPresenter(nullptr);
}

void COpenGLESDriver::setContextPresenter(IContextPresenter* presenter)
{
    if (presenter)
        presenter->grab();
    if (Presenter)
        Presenter->drop();
    Presenter = presenter;
}

int COpenGLESDriver::swapBuffers(int)
{
    if (Presenter)
        Presenter->present();
    return 0;
}

bool COpenGLESDriver::initWindowsDriver(const core::dimension2d<s32>&, u32, u32, bool, bool) { return true; }

IVideoDriver* createOpenGLES1Driver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                    bool stencilBuffer, io::IFileSystem* io, bool, bool antiAlias,
                                    IContextPresenter* presenter)
{
    COpenGLESDriver* driver = new COpenGLESDriver(screenSize, windowId, stencilBuffer, io, antiAlias);
    driver->setContextPresenter(presenter);
    if (!driver->initDriver(screenSize, windowId, bits, false, stencilBuffer)) {
        driver->drop();
        return nullptr;
    }
    return driver;
}

} // namespace video
} // namespace vuz
