#pragma once

#include "ai/framework/CActor.h"
#include "core/vector2d.h"

// The lab's jumping brain, built for CLASS_ID 75. It hops to the right at a
// fixed launch speed, lands, turns and hops back with the reverse of the
// speed it landed with the first time, so the return arc mirrors the
// outward one, and again. Only ground boxes of category 2 hold it. Every
// hero touching it is hurt; hits wear it down to a death puff.
class CJumpBrain : public CActor
{
public:
    static constexpr int CLASS_ID = 75;
    // The ground boxes that hold it: this category exactly.
    static constexpr int GROUND_CATEGORY = 2;
    // px/s^2 down.
    static constexpr float GRAVITY = 2200.0f;

    enum Anim
    {
        ANIM_READY = 0,
        ANIM_CROUCH = 1,
        ANIM_JUMP = 2,
        ANIM_LAND = 3,
    };

    // px/s of the jump to the right (y up is negative).
    static float INIT_V_X;
    static float INIT_V_Y;

    CJumpBrain();

    using CActor::Init;
    void Update() override;
    // Stops it on ground of its category and pushes it out.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }

    // Every hero whose box overlaps its own takes a general attack.
    void TryToAttack();

    // A ground contact from below came since the last update.
    bool m_bLanded;
    // The jump back: the landing speed of its first jump, kept for good.
    vuz::core::vector2df m_backJumpV;

private:
    // The next animation once the current one has ended.
    void NextStep();
};
