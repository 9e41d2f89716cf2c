#pragma once

#include "ai/framework/CActor.h"

// The platform on top of the arena pillar, built for CLASS_ID 56; the cat
// boss stands on it while the pillar lives and drops it (by giving it
// gravity) when it escapes. It stops on level geometry and from then on
// keeps its place, resets included. Drawn with the cat's sprite.
class CSkarnixPlatform : public CActor
{
public:
    static constexpr int CLASS_ID = 56;
    // Box2D category of its shape: ground to the cat.
    static constexpr int SHAPE_CATEGORY = 2;
    // Its picture in the cat's sprite.
    static constexpr int ANIM_PLATFORM = 16;

    CSkarnixPlatform();
    ~CSkarnixPlatform() override;

    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
    void Activate() override;
    void Reset() override;
    bool HasCollision() override { return true; }
    // Only level geometry pushes it out; a push from above lands it.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;

    // It has come down on level geometry.
    bool IsLanded() const { return m_bLanded; }

    bool m_bLanded;
};
