#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/SEvent.h"
#include "core/vector3d.h"

namespace vuz {

namespace video {
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene {

class IAnimatedMesh;
class ICameraSceneNode;
class IMeshCache;
class ISceneNode;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;

// The passes a frame is drawn in, in drawing order but for the automatic one,
// which sends a node to the solid or the transparent pass by its material.
enum E_SCENE_NODE_RENDER_PASS : s32 {
    RENDER_PASS_CAMERA = 0,
    RENDER_PASS_LIGHT = 1,
    RENDER_PASS_SKY_BOX = 2,
    RENDER_PASS_AUTOMATIC = 3,
    RENDER_PASS_SOLID = 4,
    RENDER_PASS_SHADOW = 5,
    RENDER_PASS_TRANSPARENT = 6,
    // Refused at registration; also the pass outside drawing.
    RENDER_PASS_NONE = 7,
};

// Owns the scene-node tree and the node and animator factories.
class ISceneManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneManager() {}

    // The node every parentless node is added to.
    virtual ISceneNode* getRootSceneNode() = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() = 0;

    // Removes every scene node.
    virtual void clear() = 0;

    // Offers an input event to the scene; true when it was absorbed.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    // The factories in registration order, the manager's own first. A null
    // factory is ignored; the list holds a reference to each.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factory) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    // Null past the end.
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;

    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;

    // What drawable nodes ask of the manager while they register and draw.
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual IMeshCache* getMeshCache() = 0;
    // The cached mesh of that name, or the one read from the file; null on failure. Borrowed.
    virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
    // An arrow mesh kept in the mesh cache under the name; borrowed.
    virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                        u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                        f32 cylinderHeight, f32 width0, f32 width1) = 0;
    // Layer 0x7FFFFFFF stands for the node's own rendering layer. False when refused.
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* userData,
                                          E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* sortPosition,
                                          s32 layer) = 0;
    // The pass being drawn; RENDER_PASS_NONE outside drawing.
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
};

} // namespace scene
} // namespace vuz
