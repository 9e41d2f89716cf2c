#pragma once

#include "gui/IGUIEnvironment.h"

namespace vuz {

class IOSOperator;

namespace io {
class IFileSystem;
} // namespace io

namespace video {
class IVideoDriver;
} // namespace video

namespace gui {

class CGUIEnvironment : public IGUIEnvironment
{
public:
    CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    // The environment holds no element that takes input: every event goes on.
    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }

protected:
    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    IOSOperator* Operator;
    // Not owned.
    IEventReceiver* UserReceiver;
};

} // namespace gui
} // namespace vuz
