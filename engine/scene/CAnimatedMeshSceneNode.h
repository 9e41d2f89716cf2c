#pragma once

#include "core/matrix4.h"
#include "core/vuzArray.h"
#include "scene/IAnimatedMeshSceneNode.h"

namespace vuz {

namespace scene {

class IAnimatedMesh;
class ISkinnedMesh;

// Shows an animated mesh frame by frame.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                           const core::quaternion& rotation, const core::vector3df& scale);
    ~CAnimatedMeshSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }
    // A removed bone node leaves its entry empty.
    bool removeChild(ISceneNode* child) override;

    // Material i of the mesh's frame 0, copied when the mesh was set.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }

    void setCurrentFrame(f32 frame) override;
    bool setFrameLoop(s32 begin, s32 end) override;
    void setAnimationSpeed(f32 framesPerSecond) override;

    IBoneSceneNode* getJointNode(const c8* jointName) override;
    IBoneSceneNode* getJointNode(u32 jointID) override;
    u32 getJointCount() const override;
    ISceneNode* getMS3DJointNode(const c8* jointName) override;
    ISceneNode* getXJointNode(const c8* jointName) override;

    bool setMD2Animation(EMD2_ANIMATION_TYPE animation) override;
    bool setMD2Animation(const c8* animationName) override;

    f32 getFrameNr() const override { return FrameNr; }
    s32 getStartFrame() const override { return StartFrame; }
    s32 getEndFrame() const override { return EndFrame; }
    void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
    void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) override;
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
    void setMesh(IAnimatedMesh* mesh) override;
    // Borrowed; null for a node made without a mesh.
    IAnimatedMesh* getMesh() override { return Mesh; }
    void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) override;
    void setTransitionTime(f32 time) override;
    void animateJoints(bool calculateAbsolutePositions = true) override;
    void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

protected:
    // The mesh as a skinned mesh, or null.
    ISkinnedMesh* skinnedMesh() const;
    // Creates the bone nodes of a skinned mesh on first need.
    void checkJoints();
    void beginTransition();
    void releaseJointNodes();

    core::array<video::SMaterial> Materials;
    core::aabbox3df Box;
    IAnimatedMesh* Mesh;
    u32 BeginTime;
    s32 StartFrame;
    s32 EndFrame;
    // Frames per millisecond.
    f32 FramesPerSecond;
    f32 FrameNr;
    E_JOINT_UPDATE_ON_RENDER JointMode;
    bool JointsCreated;
    // Milliseconds.
    u32 TransitionTime;
    f32 TransitionSpeed;
    f32 TransitionBlend;
    bool Looping;
    bool ReadOnlyMaterials;
    IAnimationEndCallBack* EndCallback;
    s32 PassCount;
    // Node i mirrors joint i; each entry holds a reference, so that a bone
    // taken out of the scene graph elsewhere cannot leave it dangling.
    core::array<IBoneSceneNode*> JointNodes;
    core::array<core::matrix4> PoseBeforeTransition;
    bool RenderFromIdentity;
};

} // namespace scene
} // namespace vuz
