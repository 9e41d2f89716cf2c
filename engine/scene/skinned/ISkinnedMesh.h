#pragma once

#include "core/matrix4.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class ISceneManager;
class SSkinMeshBuffer;

// How a joint's value is taken between two keys.
enum E_INTERPOLATION_MODE : s32 {
    // The value of the first key at or after the frame.
    EIM_CONSTANT = 0,
    EIM_LINEAR = 1,
};

// One vertex influenced by one joint. A reader fills the first three fields;
// the rest is bound when the mesh is prepared for skinning.
struct SVertexWeight
{
    u16 BufferIndex = 0;
    u32 VertexIndex = 0;
    f32 Strength = 0.0f;
    // Into the mesh's moved flags: the first joint to move the vertex in a
    // skinning pass replaces its position, later ones add to it.
    bool* MovedFlag = nullptr;
    core::vector3df StaticPosition;
    core::vector3df StaticNormal;
};

// A mesh with a skeleton: buffers, a tree of joints with animation keys, and
// vertex weights binding the buffers to the joints.
class ISkinnedMesh : public IAnimatedMesh
{
public:
    struct SPositionKey
    {
        f32 Frame = 0.0f;
        core::vector3df Position;
    };

    struct SScaleKey
    {
        f32 Frame = 0.0f;
        core::vector3df Scale;
    };

    struct SRotationKey
    {
        f32 Frame = 0.0f;
        core::quaternion Rotation;
    };

    struct SJoint
    {
        core::stringc Name;
        // Relative to the parent joint, as read.
        core::matrix4 LocalMatrix;
        // Not owning: the mesh owns every joint.
        core::array<SJoint*> Children;
        // Buffers that move rigidly with the joint.
        core::array<u32> AttachedBuffers;
        core::array<SPositionKey> PositionKeys;
        core::array<SScaleKey> ScaleKeys;
        core::array<SRotationKey> RotationKeys;
        core::array<SVertexWeight> Weights;
        // Bind pose in mesh space.
        core::matrix4 GlobalMatrix;
        core::matrix4 GlobalAnimatedMatrix;
        core::matrix4 LocalAnimatedMatrix;
        core::vector3df AnimatedPosition;
        // Zero, not one, until the joint is animated.
        core::vector3df AnimatedScale;
        core::quaternion AnimatedRotation;
        // Left as the identity, finalize stores the inverse of GlobalMatrix.
        core::matrix4 InverseGlobalMatrix;
        // Whose keys drive this joint: itself after finalize, a joint of
        // another mesh after useAnimationFrom, none when nothing matched.
        SJoint* AnimationSource = nullptr;
        // The animated matrix is the global one, without the parent's.
        bool GlobalSkinningSpace = false;
        // Indices found by the last key searches.
        s32 PositionHint = -1;
        s32 ScaleHint = -1;
        s32 RotationHint = -1;
        // The last tree walk that reached the joint, so that a walk over a
        // damaged tree (cycles, shared children) visits each joint once.
        u32 WalkMark = 0;
    };

    virtual u32 getJointCount() const = 0;
    // Null past the end.
    virtual const c8* getJointName(u32 number) const = 0;
    // The first joint of exactly that name; -1 for none or null.
    virtual s32 getJointNumber(const c8* name) const = 0;

    // Drives each joint by the joint of the same name in another mesh; true
    // when every joint found one.
    virtual bool useAnimationFrom(const ISkinnedMesh* mesh) = 0;
    virtual void updateNormalsWhenAnimating(bool on) = 0;
    virtual void setInterpolationMode(E_INTERPOLATION_MODE mode) = 0;
    // Poses the joints for a frame, blended towards the new pose by blend.
    virtual void animateMesh(f32 frame, f32 blend) = 0;
    // Moves the weighted vertices to follow the posed joints.
    virtual void skinMesh() = 0;
    virtual void convertMeshToTangents() = 0;
    // Returns the setting now in force.
    virtual bool setHardwareSkinning(bool on) = 0;

    virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() = 0;
    virtual core::array<SJoint*>& getAllJoints() = 0;
    virtual const core::array<SJoint*>& getAllJoints() const = 0;

    // After every buffer, joint, key and weight was created.
    virtual void finalize() = 0;

    // Building; the mesh owns what these return.
    virtual SSkinMeshBuffer* createBuffer() = 0;
    virtual SJoint* createJoint(SJoint* parent = nullptr) = 0;
    // These four return null for a null joint; a pointer stays valid until
    // the next record of its kind is added to that joint.
    virtual SVertexWeight* createWeight(SJoint* joint) = 0;
    virtual SPositionKey* createPositionKey(SJoint* joint) = 0;
    virtual SScaleKey* createScaleKey(SJoint* joint) = 0;
    virtual SRotationKey* createRotationKey(SJoint* joint) = 0;

    virtual bool isStatic() = 0;

    // The exchange with bone nodes, node i mirroring joint i.
    virtual void recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes) = 0;
    virtual void transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes) = 0;
    virtual void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes) = 0;
    virtual void createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes,
                              IAnimatedMeshSceneNode* animatedMeshSceneNode, ISceneManager* sceneManager) = 0;
};

} // namespace scene
} // namespace vuz
