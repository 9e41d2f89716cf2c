#pragma once

#include "scene/skinned/ISkinnedMesh.h"
#include "scene/skinned/SSkinMeshBuffer.h"

#include <utility>
#include <vector>

namespace vuz {
namespace scene {

// The engine's skinned mesh. Readers build it and call finalize once; the
// animated mesh node then poses and skins it in place, frame by frame.
// Building, finalisation and the bone exchange live in CSkinnedMesh.cpp and
// CSkinnedMeshJoints.cpp, posing and skinning in CSkinnedMeshAnimation.cpp.
class CSkinnedMesh : public ISkinnedMesh
{
public:
    CSkinnedMesh();
    ~CSkinnedMesh() override;

    u32 getMeshBufferCount() const override { return Buffers.size(); }
    IMeshBuffer* getMeshBuffer(u32 nr) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

    // The whole frames of the animation: 0 for none (or a negative length),
    // at most 0x7FFFFFFF.
    u32 getFrameCount() const override;
    // Poses and skins the mesh for a frame and returns it; -1 returns it as it is.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_SKINNED; }

    u32 getJointCount() const override { return AllJoints.size(); }
    const c8* getJointName(u32 number) const override;
    s32 getJointNumber(const c8* name) const override;
    bool useAnimationFrom(const ISkinnedMesh* mesh) override;
    void updateNormalsWhenAnimating(bool on) override { AnimateNormals = on; }
    void setInterpolationMode(E_INTERPOLATION_MODE mode) override { InterpolationMode = mode; }
    void animateMesh(f32 frame, f32 blend) override;
    void skinMesh() override;
    void convertMeshToTangents() override;
    bool setHardwareSkinning(bool on) override;

    core::array<SSkinMeshBuffer*>& getMeshBuffers() override { return Buffers; }
    core::array<SJoint*>& getAllJoints() override { return AllJoints; }
    const core::array<SJoint*>& getAllJoints() const override { return AllJoints; }

    // A second call does nothing.
    void finalize() override;

    SSkinMeshBuffer* createBuffer() override;
    SJoint* createJoint(SJoint* parent = nullptr) override;
    SVertexWeight* createWeight(SJoint* joint) override;
    SPositionKey* createPositionKey(SJoint* joint) override;
    SScaleKey* createScaleKey(SJoint* joint) override;
    SRotationKey* createRotationKey(SJoint* joint) override;

    bool isStatic() override { return !HasAnimation; }

    // Null entries, and joints without a node, are skipped.
    void recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes) override;
    void transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes) override;
    void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes) override;
    void createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes,
                      IAnimatedMeshSceneNode* animatedMeshSceneNode, ISceneManager* sceneManager) override;

    // The key search and interpolation for one joint at a frame; the values
    // and hints are in-out and keep their value when no key applies.
    void getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
                      core::vector3df& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint);
    void buildAll_LocalAnimatedMatrices();
    // With a null joint, from every root.
    void buildAll_GlobalAnimatedMatrices(SJoint* joint = nullptr, SJoint* parentJoint = nullptr);

private:
    void checkForAnimation();
    void prepareWeights();
    void normalizeWeights();
    void cleanKeys(SJoint* joint);
    void computeBoundingBox();
    // Attached buffers move with their joint's animated matrix.
    void placeAttachedBuffers();
    // With a null joint (and parent), from every root.
    void CalculateGlobalMatrices(SJoint* joint, SJoint* parentJoint);
    void SkinJoint(SJoint* joint, SJoint* parentJoint);
    void skinWeight(const SVertexWeight& weight, const core::matrix4& m);

    // The steps of the three walks, for one joint under its parent.
    void calculateGlobalMatrix(SJoint* joint, SJoint* parentJoint);
    void buildGlobalAnimatedMatrix(SJoint* joint, SJoint* parentJoint);
    void skinJointVertices(SJoint* joint, SJoint* parentJoint);

    typedef void (CSkinnedMesh::*JointVisit)(SJoint* joint, SJoint* parentJoint);
    // Visits the subtree of joint, depth first with children in order, each
    // joint at most once; a null joint walks from every root.
    void walkJoints(SJoint* joint, SJoint* parentJoint, JointVisit visit);

    // The vertex a weight names, or null when it names none.
    video::S3DVertex* weightedVertex(const SVertexWeight& weight);

    static void calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                  const core::vector3df& vt1, const core::vector3df& vt2,
                                  const core::vector3df& vt3, const core::vector2df& tc1,
                                  const core::vector2df& tc2, const core::vector2df& tc3);

    core::array<SSkinMeshBuffer*> Buffers;
    core::array<SJoint*> AllJoints;
    core::array<SJoint*> RootJoints;
    bool HasAnimation;
    bool PreparedForSkinning;
    f32 AnimationLength;
    f32 LastAnimatedFrame;
    bool AnimateNormals;
    bool HardwareSkinning;
    E_INTERPOLATION_MODE InterpolationMode;
    core::aabbox3df BoundingBox;
    core::array<core::array<bool>> VertexMovedFlags;
    bool Finalized;
    u32 WalkCount;
    std::vector<std::pair<SJoint*, SJoint*>> WalkStack;
};

} // namespace scene
} // namespace vuz
