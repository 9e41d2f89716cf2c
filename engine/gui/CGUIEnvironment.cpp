#include "gui/CGUIEnvironment.h"

#include "io/IFileSystem.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
    : Driver(driver), FileSystem(fs), Operator(op), UserReceiver(nullptr)
{
    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
}

CGUIEnvironment::~CGUIEnvironment()
{
    if (FileSystem)
        FileSystem->drop();
    if (Driver)
        Driver->drop();
}

bool CGUIEnvironment::postEventFromUser(const SEvent&) { return false; }

} // namespace gui
} // namespace vuz
