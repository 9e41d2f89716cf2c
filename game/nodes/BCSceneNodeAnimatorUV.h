#pragma once

#include "core/matrix4.h"
#include "core/vector2d.h"
#include "scene/ISceneNodeAnimator.h"

// Scrolls, turns and scales the texture coordinates of a node's materials
// over time: the first texture layer of every textured material gets the
// animator's texture matrix.
class BCSceneNodeAnimatorUV : public vuz::scene::ISceneNodeAnimator
{
public:
    // Standing still: every speed and the centre zero.
    explicit BCSceneNodeAnimatorUV(vuz::u32 time);
    // Speeds are per 10 ms of scene time; the rotation is in radians, about
    // the centre in texture space.
    BCSceneNodeAnimatorUV(vuz::u32 time, vuz::f32 rotationSpeed, const vuz::core::vector2df& center,
                          const vuz::core::vector2df& translationSpeed, const vuz::core::vector2df& scaleSpeed);

    void animateNode(vuz::scene::ISceneNode* node, vuz::u32 timeMs) override;
    // Not carried over when its node is cloned.
    vuz::scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    // The engine's unknown type: the factory's own number is not reported.
    vuz::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return vuz::scene::ESNAT_UNKNOWN; }

    // No attributes to exchange.
    void serializeAttributes(vuz::io::IAttributes*, vuz::io::SAttributeReadWriteOptions*) const override {}
    void deserializeAttributes(vuz::io::IAttributes*, vuz::io::SAttributeReadWriteOptions*) override {}

    // The texture matrix for the current rotation, translation and scale.
    vuz::core::matrix4 TextureMatrix() const;

    vuz::f32 GetCurrentRotation() const { return CurrentRotation; }
    const vuz::core::vector2df& GetCurrentTranslation() const { return CurrentTranslation; }
    const vuz::core::vector2df& GetCurrentScale() const { return CurrentScale; }
    vuz::u32 GetLastTime() const { return LastTime; }

private:
    vuz::f32 RotationSpeed;
    vuz::core::vector2df Center;
    vuz::core::vector2df TranslationSpeed;
    vuz::core::vector2df ScaleSpeed;
    vuz::f32 CurrentRotation;
    // Each component within (-1, 1): whole texture repeats are dropped.
    vuz::core::vector2df CurrentTranslation;
    vuz::core::vector2df CurrentScale;
    // Scene time of the last step, ms.
    vuz::u32 LastTime;
};
