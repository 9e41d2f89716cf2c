#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// A rat that comes out of a cage: it shows itself for a second, runs out to
// the left, drops to the ground, runs on a little and stands still for good.
// No level record builds it; a level that wants one makes it and loads its
// sprite itself. It has no tuning and reads no record field.
class CRatFromCage : public CActor
{
public:
    enum Anim
    {
        ANIM_RUN = 0,
        ANIM_APPEAR = 1,
    };
    // The come-out's phases.
    enum Phase
    {
        PHASE_APPEAR = 0,
        PHASE_RUN_OUT = 1,
        PHASE_FALL = 2,
        PHASE_RUN_ON = 3,
    };
    // Its only speed, px/s (to the left), and its gravity while it drops, px/s^2.
    static constexpr float RUN_SPEED_X = -500.0f;
    static constexpr float GRAVITY = 2000.0f;
    // How long it shows itself, and runs before and after the drop, ms.
    static constexpr unsigned APPEAR_TIME = 1000;
    static constexpr unsigned RUN_TIME = 300;

    CRatFromCage();
    ~CRatFromCage() override;

    // The rat of a state machine; any other actor's machine stops with "false".
    static CRatFromCage* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    // While it watches for the ground, a touch of level geometry from above
    // counts as landing; it is never pushed out.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Comes out again, without a new activation.
    virtual void ResetActorState();

    // One step of the come-out by the frame's interval.
    void ComeOut();

    bool m_bCheckGround;
    bool m_bComeOutDone;
    // Time in the current phase, ms.
    unsigned m_elapsed;
    bool m_bOnGround;
    UniqueTimer* m_pTimer;
    // Each rat's own: two rats coming out at once keep their own phases.
    int m_comeOutPhase;
};
