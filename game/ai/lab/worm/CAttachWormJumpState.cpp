/*
 * Takes a worm through a crouch and a leap, told apart by the animation. Update launches it when
 * the crouch ends; CheckGround then notes the landing and ChangeToMove sends it back to crawling.
 */
#include "ai/lab/worm/CAttachWormJumpState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/lab/worm/AttachWormTuning.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"
#include "utility/Math.h"

bool CAttachWormJumpState::Init()
{
    m_checkFuncs = {CAttachWormStaticFunc::ChangeToMove, CAttachWormStaticFunc::ChangeToDead};
    return true;
}

bool CAttachWormJumpState::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CAttachWormJumpState::Enter(CStateMachine* machine)
{
    // ChangeToMove accepts only the fall and leap animations, so the ground underfoot cannot cut
    // the crouch short.
    CAttachWormStaticFunc::Worm(machine)->SetAnimation(CAttachWormStaticFunc::ANIM_CROUCH, 1, true);
}

void CAttachWormJumpState::Update(CStateMachine* machine)
{
    CAttachActor* worm = CAttachWormStaticFunc::Worm(machine);
    if (worm->m_curAnim == CAttachWormStaticFunc::ANIM_CROUCH && worm->HasEnded()) {
        worm->SetAnimation(CAttachWormStaticFunc::ANIM_LEAP, 1, true);
        // Whole px/s between the bounds' integer parts, both included.
        const float speed = static_cast<float>(
            Math::Rand(static_cast<int>(WORM_JUMP_V_X_MIN), static_cast<int>(WORM_JUMP_V_X_MAX), 0));
        worm->SetV(worm->IsFace2Right() ? speed : -speed, WORM_JUMP_V_Y);
        // The flag may still be set from the crawl; left so, ChangeToMove could end the leap as
        // soon as the worm stops rising, before it lands.
        worm->m_bOnGround = false;
    }
    worm->TryToAttack();
    CActorState::Update(machine);
}

bool CAttachWormJumpState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    return CAttachWormStaticFunc::CheckGround(machine, other, point);
}
