#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// Stored and saved by a bone node; neither the mesh nor the animated node reads it.
enum E_BONE_ANIMATION_MODE : s32 {
    EBAM_AUTOMATIC = 0,
    EBAM_ANIMATED = 1,
    EBAM_UNANIMATED = 2,
};

// The names of E_BONE_ANIMATION_MODE in the attribute lists, null-ended.
extern const c8* const BoneAnimationModeNames[];

// What a bone node's pose is relative to.
enum E_BONE_SKINNING_SPACE : s32 {
    // The parent joint.
    EBSS_LOCAL = 0,
    // None: the pose is the joint's global pose.
    EBSS_GLOBAL = 1,
};

// A joint of a skinned mesh in the scene graph. Draws nothing.
class IBoneSceneNode : public ISceneNode
{
public:
    IBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1)
        : ISceneNode(parent, manager, id), PositionHint(-1), ScaleHint(-1), RotationHint(-1)
    {
    }

    virtual const c8* getBoneName() const = 0;
    virtual u32 getBoneIndex() const = 0;
    virtual bool setAnimationMode(E_BONE_ANIMATION_MODE mode) = 0;
    virtual E_BONE_ANIMATION_MODE getAnimationMode() = 0;
    virtual void setSkinningSpace(E_BONE_SKINNING_SPACE space) = 0;
    virtual E_BONE_SKINNING_SPACE getSkinningSpace() const = 0;
    // This node's absolute transformation, then its subtree's, parents first.
    virtual void updateAbsolutePositionOfAllChildren() = 0;

    void render(void*) override {}

    // The joint's key-search hints, traded with the mesh.
    s32 PositionHint;
    s32 ScaleHint;
    s32 RotationHint;
};

} // namespace scene
} // namespace vuz
