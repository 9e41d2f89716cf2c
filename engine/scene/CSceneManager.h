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

    video::IVideoDriver* getVideoDriver() override;
    // The manager holds no meshes yet: no cache, no readers, no geometry.
    IMeshCache* getMeshCache() override;
    IAnimatedMesh* getMesh(const c8* filename) override;
    IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                f32 width0, f32 width1) override;
    // No frame is drawn yet, so every registration is refused.
    bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* userData,
                                  E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* sortPosition,
                                  s32 layer) override;
    E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override;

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
