#pragma once

#include "ai/framework/CActor.h"

// A hazard that hurts every hero reaching into its left half, and whose
// transfer box pushes a hero touching it to the left.
class CTower : public CActor
{
public:
    // The heroes' attack kind for the tower (their ACTOR_ATTACK_TOWER).
    static constexpr int ATTACK_KIND = 29;
    // The value of its transfer box: px/s along x, negative to the left.
    static constexpr int TRANSFER_VALUE = -400;

    CTower();

    // The heroes in reach are hurt, then the actor's update.
    void Update() override;
    bool HasCollision() override { return true; }
    // Animation 1, looping.
    void Activate() override;
    void CreatePhysics(b2World* world) override;
    // The record is read as every actor reads it.
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }

    // The boxes overlap in height, the hero's right edge is past the
    // tower's left edge and its centre lies left of the tower's centre.
    bool IsCollisionWithHero(CActor* hero);
    // Each alive hero in reach gets an attack of the tower's kind at that
    // hero's own damage for it.
    void TryToAttack();
};
