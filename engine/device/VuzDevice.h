#pragma once

#include "core/IOSOperator.h"
#include "core/IReferenceCounted.h"
#include "core/SEvent.h"
#include "core/dimension2d.h"
#include "device/SVuzCreationParameters.h"
#include "video/EColorFormat.h"

namespace vuz {

class IEventReceiver;
class ILogger;
class ITimer;

namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui

namespace io {
class IFileSystem;
} // namespace io

namespace scene {
class ISceneManager;
} // namespace scene

namespace video {
class IVideoDriver;
class IVideoModeList;
} // namespace video

// The engine's window and event source. The process-buffer heap lives from
// the first device's construction to the last device's destruction.
class VuzDevice : public virtual IReferenceCounted
{
public:
    VuzDevice();
    ~VuzDevice() override;

    // Pumps the window's events; false when the program should end.
    virtual bool run() = 0;
    virtual void yield() = 0;
    virtual void sleep(u32 timeMs, bool pauseTimer) = 0;

    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
    virtual scene::ISceneManager* getSceneManager() = 0;
    virtual gui::ICursorControl* getCursorControl() = 0;
    virtual ILogger* getLogger() = 0;
    virtual video::IVideoModeList* getVideoModeList() = 0;
    virtual IOSOperator* getOSOperator() = 0;
    virtual ITimer* getTimer() = 0;

    virtual void setWindowCaption(const wchar_t* text) = 0;
    virtual bool isWindowActive() const = 0;
    virtual bool isWindowFocused() const = 0;
    virtual bool isWindowMinimized() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
    virtual void closeDevice() = 0;
    virtual const c8* getVersion() const = 0;

    virtual void setEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getEventReceiver() = 0;
    // Offers the event to the user receiver, the GUI and the scene in turn;
    // true when one of them absorbed it.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;
    virtual void setResizeAble(bool resize) = 0;
    virtual void setScreenCapture(bool) {}

    // How many devices are alive in the process.
    static s32 getDeviceCount() { return DeviceCount; }

private:
    static s32 DeviceCount;
};

// Null when the window, the context or the driver could not be made.
VuzDevice* createDeviceEx(const SVuzCreationParameters& parameters);

VuzDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                        bool fullscreen, bool stencilBuffer, bool vsync, IEventReceiver* receiver);

} // namespace vuz
