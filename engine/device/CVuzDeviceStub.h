#pragma once

#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "video/CVideoModeList.h"

namespace vuz {

// The platform-independent part of a device: it makes and owns the timer,
// the file system, the GUI environment and the scene manager, and routes
// events to them.
class CVuzDeviceStub : public VuzDevice
{
public:
    explicit CVuzDeviceStub(const SVuzCreationParameters& parameters);
    ~CVuzDeviceStub() override;

    video::IVideoDriver* getVideoDriver() override { return VideoDriver; }
    io::IFileSystem* getFileSystem() override { return FileSystem; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }
    scene::ISceneManager* getSceneManager() override { return SceneManager; }
    gui::ICursorControl* getCursorControl() override { return CursorControl; }
    ILogger* getLogger() override { return Logger; }
    video::IVideoModeList* getVideoModeList() override { return &VideoModeList; }
    IOSOperator* getOSOperator() override { return Operator; }
    ITimer* getTimer() override { return Timer; }

    const c8* getVersion() const override { return VUZ_SDK_VERSION; }
    bool isFullscreen() const override { return CreationParams.fullscreen; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_R5G6B5; }

    bool postEventFromUser(const SEvent& event) override;
    void setEventReceiver(IEventReceiver* receiver) override;
    IEventReceiver* getEventReceiver() override { return UserReceiver; }
    void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

    // The copy the device was made with; its version text is always the engine's.
    const SVuzCreationParameters& getCreationParameters() const { return CreationParams; }

protected:
    // Needs the video driver and the cursor control in place.
    void createGUIAndScene();

    // False (with a warning in the engine log) when the application was
    // built for another engine version.
    bool checkVersion(const c8* version);

    video::IVideoDriver* VideoDriver;
    gui::IGUIEnvironment* GUIEnvironment;
    scene::ISceneManager* SceneManager;
    ITimer* Timer;
    gui::ICursorControl* CursorControl;
    // Not owned.
    IEventReceiver* UserReceiver;
    ILogger* Logger;
    IOSOperator* Operator;
    io::IFileSystem* FileSystem;
    scene::ISceneManager* InputReceivingSceneManager;
    video::CVideoModeList VideoModeList;
    SVuzCreationParameters CreationParams;
};

} // namespace vuz
