/*
 * Plays a killed worm's last animation, then marks it for removal. Entering sets no speed, so the
 * worm keeps the motion it had, and CheckGround still lands it.
 */
#include "ai/lab/worm/CAttachWormDeadState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"

bool CAttachWormDeadState::Init()
{
    // A hit while dying starts the death again.
    m_checkFuncs = {CAttachWormStaticFunc::ChangeToDead};
    return true;
}

bool CAttachWormDeadState::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CAttachWormDeadState::Enter(CStateMachine* machine)
{
    CAttachWormStaticFunc::Worm(machine)->SetAnimation(CAttachWormStaticFunc::ANIM_DEAD, 1, true);
}

void CAttachWormDeadState::Update(CStateMachine* machine)
{
    CAttachActor* worm = CAttachWormStaticFunc::Worm(machine);
    // Out of play; the organ deactivates it in its next pass.
    if (worm->m_curAnim == CAttachWormStaticFunc::ANIM_DEAD && worm->HasEnded())
        worm->m_bRemoved = true;
    // This also runs in the frame that sets the removal mark, so the last attack comes after the
    // mark.
    worm->TryToAttack();
    CActorState::Update(machine);
}

bool CAttachWormDeadState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    return CAttachWormStaticFunc::CheckGround(machine, other, point);
}
