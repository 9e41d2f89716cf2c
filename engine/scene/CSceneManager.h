#pragma once

#include "core/vuzArray.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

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

// The manager is also the root node of its own tree.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment);
    ~CSceneManager() override;

    ISceneNode* getRootSceneNode() override;
    ICameraSceneNode* getActiveCamera() override;
    void clear() override;

    // Input goes to the active camera; without one nothing takes it.
    bool postEventFromUser(const SEvent& event) override;

    ISceneNodeFactory* getDefaultSceneNodeFactory() override;
    void registerSceneNodeFactory(ISceneNodeFactory* factory) override;
    u32 getRegisteredSceneNodeFactoryCount() const override;
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;

    ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override;
    void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory) override;
    u32 getRegisteredSceneNodeAnimatorFactoryCount() const override;
    ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;

    // The root side.
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }

protected:
    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;
};

} // namespace scene
} // namespace vuz
