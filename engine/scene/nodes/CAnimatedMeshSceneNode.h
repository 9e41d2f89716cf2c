#pragma once

#include "core/matrix4.h"
#include "core/vuzArray.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class IAnimatedMesh;
class IMeshBuffer;
class IAnimatedMeshMD2;
class IAnimatedMeshMD3;
class ISkinnedMesh;

// Shows an animated mesh frame by frame.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                           const core::quaternion& rotation, const core::vector3df& scale);
    ~CAnimatedMeshSceneNode() override;

    // "Mesh" (its name in the mesh cache), "Looping", "ReadOnlyMaterials" and
    // "FramesPerSecond" (frames per millisecond) after the base keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Loads the named mesh only when the name differs from the current one.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Registers for the solid pass, the transparent pass or both, by the
    // renderers of its materials.
    void OnRegisterSceneNode() override;
    // Moves to the frame of the time, then runs the animators and children.
    void OnAnimate(u32 timeMs) override;
    // Draws the buffers of the current frame that belong to the pass.
    void render(void* userData) override;
    // The mesh's box; an empty one without a mesh.
    const core::aabbox3df& getBoundingBox() const override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }
    // A removed bone node leaves its entry empty; the removed shadow is
    // forgotten.
    bool removeChild(ISceneNode* child) override;
    // Keyframe models with tags also recompute their tags in world space.
    void updateAbsolutePosition(bool updateChildren) override;
    // Without a parent, shadow or bone nodes (made again on demand); the
    // caller holds the one reference.
    ISceneNode* clone() override;

    // Material i of the mesh's frame 0, copied when the mesh was set.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }

    void setCurrentFrame(f32 frame) override;
    bool setFrameLoop(s32 begin, s32 end) override;
    void setAnimationSpeed(f32 framesPerSecond) override;
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id, bool zfailMethod,
                                                     f32 infinity) override;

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
    const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagName) override;
    void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) override;
    void setTransitionTime(f32 time) override;
    void animateJoints(bool calculateAbsolutePositions = true) override;
    void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

    // Where a keyframe model hangs on its parent's tags.
    struct SMD3Special
    {
        // The parent's tag; nothing sets it, so it stays empty.
        core::stringc TagName;
        // The mesh's tags in world space.
        SMD3QuaterionTagList AbsoluteTags;
    };

protected:
    // The mesh as a skinned mesh, or null.
    ISkinnedMesh* skinnedMesh() const;
    IAnimatedMeshMD2* md2Mesh() const;
    IAnimatedMeshMD3* md3Mesh() const;
    // The frame for a time of the engine timer; calls the end callback of a
    // one-shot animation standing at its end.
    f32 frameAt(u32 timeMs);
    // Loop length in milliseconds, 0 for loops faster than that.
    u32 loopLength() const;
    void updateTransition(u32 timeMs);
    // The mesh to draw for the current frame; poses a skinned mesh.
    IMesh* frameMesh();
    video::IVideoDriver* driver() const;
    bool isTransparent(const video::SMaterial& material) const;
    // What buffer i is drawn with.
    const video::SMaterial& bufferMaterial(u32 i, const IMeshBuffer& buffer) const;
    // The space buffer i is drawn in: the node's, and for a skinned mesh the
    // buffer's own transformation within it.
    core::matrix4 bufferSpace(u32 i) const;
    // The world transform buffer i is drawn with.
    core::matrix4 bufferTransform(u32 i) const;
    void drawBuffers(video::IVideoDriver* driver, IMesh* mesh, bool transparentPass);
    void drawDebugData(video::IVideoDriver* driver, IMesh* mesh);
    void drawNormals(video::IVideoDriver* driver, IMesh* mesh);
    void drawBufferBoxes(video::IVideoDriver* driver, IMesh* mesh);
    void drawSkeleton(video::IVideoDriver* driver);
    void drawTags(video::IVideoDriver* driver);
    void drawWireOverlay(video::IVideoDriver* driver, IMesh* mesh);
    // Bone nodes hung on this node bring their subtrees up to date.
    void updateBoneSubtrees();
    // Creates the bone nodes of a skinned mesh on first need.
    void checkJoints();
    void beginTransition();
    void releaseJointNodes();

    core::array<video::SMaterial> Materials;
    core::aabbox3df Box;
    IAnimatedMesh* Mesh;
    // When the loop stood where play starts: StartFrame, or EndFrame when
    // playing backwards.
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
    IShadowVolumeSceneNode* Shadow;
    // Node i mirrors joint i; each entry holds a reference, so that a bone
    // taken out of the scene graph elsewhere cannot leave it dangling.
    core::array<IBoneSceneNode*> JointNodes;
    core::array<core::matrix4> PoseBeforeTransition;
    // When the running transition began: it lasts TransitionTime from there,
    // wherever in the loop it starts.
    u32 TransitionBeginTime;
    bool RenderFromIdentity;
    SMD3Special MD3Data;
};

} // namespace scene
} // namespace vuz
