#pragma once

#include "ai/framework/CActor.h"

// The rolling machine of the planet levels, built for CLASS_ID 95. It rolls
// to and fro between its bounds around the point where it was activated,
// hurts every main player it touches and breaks apart with a crash when its
// hit points ("MACHINE" of the enemies' table) are used up.
//
// Record fields: LEFT_END and RIGHT_END, how far it rolls either side of its
// anchor in px; 0 means 500.
class CMachine : public CActor
{
public:
    static constexpr int CLASS_ID = 95;
    static constexpr int RECORD_LEFT_END = 10;
    // Its one animation, rolling.
    static constexpr int ANIM_ROLL = 0;
    // px/s.
    static const float MOVE_SPEED;
    // Either range when its field is 0 (px).
    static const float DEFAULT_RANGE;
    // The attack kind a hero is told it suffered, whatever the damage's kind.
    static constexpr int REPORTED_ATTACK = 2;

    CMachine();
    ~CMachine() override;

    // The machine of a state machine; another actor's machine stops with "false".
    static CMachine* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    // Only level ground below it stops its fall.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // Anchored where it is, its ranges read again, rolling left.
    void Activate() override;
    // Hit points from the enemies' table, on every call.
    void RefreshLua() override;

    // Its world box overlaps the hero's, strictly.
    bool IsCollisionWithHero(CActor* hero);
    void UpdateMoveRange();
    // Turns back at a bound it has reached or passed.
    void NeedReturn();
    // Every main player it touches gets his own damage of its attack.
    void AttackHeroes();
    // The frame's attack taken off its hit points, with a clank.
    void TakeDamage();

    float m_anchorX;
    float m_leftRange;
    float m_rightRange;
};
