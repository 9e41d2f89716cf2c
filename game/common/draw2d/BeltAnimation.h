#pragma once

#include "nodes/IBeltAnimation.h"

class AnimObject2D;

// An animated sprite object as a conveyor belt shows it: the texture of the
// sprite's first image, and the module whose index is the current aframe's.
// Borrows the object, which must outlive it.
class BeltAnimation : public IBeltAnimation
{
public:
    explicit BeltAnimation(const AnimObject2D* animation) : m_animation(animation) {}

    // Null without an object, a sprite or a first image.
    vuz::video::ITexture* GetBeltTexture() const override;
    // False without an object or a sprite. The aframe index must name one of
    // the sprite's modules: any other is fatal, as for every module lookup.
    bool GetBeltModuleRect(ModuleRect& rect) const override;

private:
    const AnimObject2D* m_animation;
};
