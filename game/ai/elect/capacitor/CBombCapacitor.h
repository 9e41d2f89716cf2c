#pragma once

#include "ai/framework/CActor.h"

// A charged capacitor of the electric levels, built for CLASS_ID 116: a bomb
// every hero may aim at. Any hit sets it off; when its explosion has played
// it blasts every aim target but the heroes, every wall and every electric
// fan strictly within its range with their full HP (attack kind 2), so
// charged neighbours go off in turn, and it leaves play for good.
//
// Record fields: SEESAW_ANGLE, its turn in radians (0 when unset, -1);
// DAMAGE_RANGE, the blast's radius in px (DEFAULT_RANGE when negative).
class CBombCapacitor : public CActor
{
public:
    static constexpr int CLASS_ID = 116;
    static constexpr int RECORD_DAMAGE_RANGE = 65;
    static constexpr float DEFAULT_RANGE = 400.0f;
    static constexpr int BLAST_KIND = 2;
    enum Anim
    {
        ANIM_EXPLODE = 0,
        ANIM_CHARGED = 1,
    };
    static const char* const EXPLOSION_SOUND;

    CBombCapacitor();

    // The record and the sprite, then the range and the angle; the
    // framework's result.
    bool Init(const short* record) override;
    // The sprite, which must hold both animations.
    bool LoadRes() override;
    // The framework's, and a target again.
    void Reset() override;
    void Update() override;
    bool HasCollision() override { return false; }
    // The framework's, charged, turned by its angle.
    void Activate() override;
    bool Init() override;
    bool Release() override { return true; }

    // The blast on every qualifying active actor of the level.
    void TryToAttack();

    float m_fDamageRange;
    // Radians.
    float m_fAngle;
    // Who set it off; the sparkle of its blast follows him.
    CActor* m_pTarget;
};
