#pragma once

#include "ai/framework/CActor.h"

// The pillar the cat boss stands on in its arena, built for CLASS_ID 53.
// Whatever records itself as its attacker (the cat's rolling fire balls)
// wears its HP down; the sprite's animations show the damage in even steps
// from intact (0) to burnt out (last). At HP 0 it switches off the triggers
// banded to it for good and leaves play; no reset brings it back.
class CSkarnixPillar : public CActor
{
public:
    static constexpr int CLASS_ID = 53;
    // Box2D category of its shape: the cat's collision response sees it.
    static constexpr int SHAPE_CATEGORY = 16;

    CSkarnixPillar();
    ~CSkarnixPillar() override;

    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
    void RefreshLua() override;
    void Activate() override;
    void Update() override;
    void Reset() override;
    bool HasCollision() override { return true; }
    // Only level geometry pushes it out.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;

private:
    // HP per damage animation: at least 1, whatever the sprite and the HP.
    int DamageStep();
    // The damage animation for the HP, within the sprite's animations.
    int DamageAnimation(int hp);
    void TakeDamage(int damage);
    void Die();
};
