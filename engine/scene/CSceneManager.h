#pragma once

#include "scene/ISceneManager.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace video {
class IVideoDriver;
} // namespace video

namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui

namespace scene {

class IMeshCache;

class CSceneManager : public ISceneManager
{
public:
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment);
    ~CSceneManager() override;

    void clear() override;
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
    ICameraSceneNode* getActiveCamera() override;

    // Input goes to the active camera; without one nothing takes it.
    bool postEventFromUser(const SEvent& event) override;

protected:
    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    gui::ICursorControl* CursorControl;
    gui::IGUIEnvironment* GUIEnvironment;
};

} // namespace scene
} // namespace vuz
