#pragma once

#include "scene/ISceneNode.h"
#include "scene/meshes/md2/IAnimatedMeshMD2.h"
#include "scene/meshes/md3/IAnimatedMeshMD3.h"

namespace vuz {
namespace scene {

class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class IMesh;
class IShadowVolumeSceneNode;

// What the bone nodes of a skinned mesh do while the node renders.
enum E_JOINT_UPDATE_ON_RENDER : s32 {
    // Left alone.
    EJUOR_NONE = 0,
    // Read back from the mesh after skinning.
    EJUOR_READ = 1,
    // The mesh takes its pose from them.
    EJUOR_CONTROL = 2,
};

// Told when a one-shot animation stands at its end.
class IAnimationEndCallBack : public virtual IReferenceCounted
{
public:
    virtual void OnAnimationEnd(IAnimatedMeshSceneNode* node) = 0;
};

// A node that plays an animated mesh within a loop of frames.
class IAnimatedMeshSceneNode : public ISceneNode
{
public:
    IAnimatedMeshSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                           const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    virtual void setCurrentFrame(f32 frame) = 0;
    // Clamped to the mesh's frames; false without a mesh.
    virtual bool setFrameLoop(s32 begin, s32 end) = 0;
    // Frames per second; negative plays backwards.
    virtual void setAnimationSpeed(f32 framesPerSecond) = 0;

    // A stencil shadow child casting the shadow mesh (the node's own mesh
    // when null); null when the driver has no stencil buffer or the node
    // already has a shadow. Owned by the node.
    virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id, bool zfailMethod,
                                                             f32 infinity) = 0;

    // Null, with a log line, for joints the node has no bone for. Owned by
    // the scene graph.
    virtual IBoneSceneNode* getJointNode(const c8* jointName) = 0;
    virtual IBoneSceneNode* getJointNode(u32 jointID) = 0;
    virtual u32 getJointCount() const = 0;
    virtual ISceneNode* getMS3DJointNode(const c8* jointName) = 0;
    virtual ISceneNode* getXJointNode(const c8* jointName) = 0;

    // False unless the mesh is a keyframe model with that animation.
    virtual bool setMD2Animation(EMD2_ANIMATION_TYPE animation) = 0;
    virtual bool setMD2Animation(const c8* animationName) = 0;

    virtual f32 getFrameNr() const = 0;
    virtual s32 getStartFrame() const = 0;
    virtual s32 getEndFrame() const = 0;
    virtual void setLoopMode(bool playAnimationLooped) = 0;
    // Held with a reference; null releases the one held.
    virtual void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) = 0;
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
    // Null is ignored.
    virtual void setMesh(IAnimatedMesh* mesh) = 0;
    virtual IAnimatedMesh* getMesh() = 0;
    // The node's tag of that name in world space, made from the node's own
    // transformation when the mesh has none. Valid until the tags change.
    virtual const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagName) = 0;
    virtual void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) = 0;
    // Seconds over which the bones blend into a new pose; 0 switches at once.
    virtual void setTransitionTime(f32 time) = 0;
    // Poses the bone nodes for the current frame.
    virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
    virtual void setRenderFromIdentity(bool on) = 0;
};

} // namespace scene
} // namespace vuz
