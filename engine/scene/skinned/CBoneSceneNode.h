#pragma once

#include "scene/skinned/IBoneSceneNode.h"

namespace vuz {
namespace scene {

// The bone node the skinned mesh makes for each of its joints.
class CBoneSceneNode : public IBoneSceneNode
{
public:
    // At the origin, unrotated and unscaled, named after its joint.
    CBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1, u32 boneIndex = 0,
                   const c8* boneName = nullptr);

    const c8* getBoneName() const override { return getName(); }
    u32 getBoneIndex() const override { return BoneIndex; }
    bool setAnimationMode(E_BONE_ANIMATION_MODE mode) override;
    E_BONE_ANIMATION_MODE getAnimationMode() override { return AnimationMode; }
    void setSkinningSpace(E_BONE_SKINNING_SPACE space) override { SkinningSpace = space; }
    E_BONE_SKINNING_SPACE getSkinningSpace() const override { return SkinningSpace; }
    void updateAbsolutePositionOfAllChildren() override;

    const core::aabbox3df& getBoundingBox() const override { return Box; }
    // Animators and children only: the animated mesh node places its bones.
    void OnAnimate(u32 timeMs) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
    u32 BoneIndex;
    core::aabbox3df Box;
    E_BONE_ANIMATION_MODE AnimationMode;
    E_BONE_SKINNING_SPACE SkinningSpace;
};

} // namespace scene
} // namespace vuz
