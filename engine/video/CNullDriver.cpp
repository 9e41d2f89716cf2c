#include "video/CNullDriver.h"

#include "io/IFileSystem.h"

namespace vuz {
namespace video {

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
    : FileSystem(io), ViewPort(0, 0, screenSize.Width, screenSize.Height), ScreenSize(screenSize),
      DriverOptions(DEFAULT_DRIVER_OPTIONS)
{
    if (FileSystem)
        FileSystem->grab();
}

CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();
}

const wchar_t* CNullDriver::getName() const { return L"Null device"; }

bool CNullDriver::getOption(u32 option) const { return (DriverOptions & option) != 0; }

void CNullDriver::setOption(u32 option, bool value)
{
    if (value) {
        // The texture depth bits exclude each other.
        if (option & OPTION_TEXTURE_DEPTH_GROUP)
            DriverOptions &= ~OPTION_TEXTURE_DEPTH_GROUP;
        DriverOptions |= option;
    } else {
        DriverOptions &= ~option;
    }
}

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
    return new CNullDriver(io, screenSize);
}

} // namespace video
} // namespace vuz
