/*
 * Crawls in one direction picked on entry: Enter faces the target that ChangeToMove stored, and
 * Update sets the speed when the start animation ends. The crawl lasts until the target is near or
 * a hit kills.
 */
#include "ai/lab/worm/CAttachWormMoveState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/lab/worm/AttachWormTuning.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"

bool CAttachWormMoveState::Init()
{
    m_checkFuncs = {CAttachWormStaticFunc::ChangeToJump, CAttachWormStaticFunc::ChangeToDead};
    return true;
}

bool CAttachWormMoveState::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CAttachWormMoveState::Enter(CStateMachine* machine)
{
    CAttachActor* worm = CAttachWormStaticFunc::Worm(machine);
    worm->SetAnimation(CAttachWormStaticFunc::ANIM_CRAWL_START, 1, true);
    // Without a hero to aim at it keeps its way.
    if (const CActor* target = worm->m_boundActor)
        worm->SetFace2(worm->m_pos.X < target->m_pos.X);
}

void CAttachWormMoveState::Update(CStateMachine* machine)
{
    CAttachActor* worm = CAttachWormStaticFunc::Worm(machine);
    if (worm->m_curAnim == CAttachWormStaticFunc::ANIM_CRAWL_START && worm->HasEnded()) {
        worm->SetAnimation(CAttachWormStaticFunc::ANIM_CRAWL, -1, true);
        // This runs once per entry, so a worm that a wall stops afterwards does not get its speed
        // back in this state.
        worm->SetV(worm->IsFace2Right() ? WORM_MOVE_V_X : -WORM_MOVE_V_X, 0.0f);
    }
    worm->TryToAttack();
    CActorState::Update(machine);
    // From rest, gravity of 2200 px/s^2 would reach the cap of 1000 after about 0.45 s.
    if (worm->m_v.Y > CAttachWormStaticFunc::CRAWL_MAX_FALL)
        worm->m_v.Y = CAttachWormStaticFunc::CRAWL_MAX_FALL;
}

bool CAttachWormMoveState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    return CAttachWormStaticFunc::CheckGround(machine, other, point);
}
