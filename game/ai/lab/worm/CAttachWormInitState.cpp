/*
 * Drops a released worm from rest: Enter starts the fall, CheckGround notes the landing, and
 * ChangeToMove, which needs both the ground flag and the fall animation, starts the crawl.
 */
#include "ai/lab/worm/CAttachWormInitState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"

bool CAttachWormInitState::Init()
{
    m_checkFuncs = {CAttachWormStaticFunc::ChangeToMove};
    return true;
}

bool CAttachWormInitState::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CAttachWormInitState::Enter(CStateMachine* machine)
{
    CAttachActor* worm = CAttachWormStaticFunc::Worm(machine);
    worm->SetAnimation(CAttachWormStaticFunc::ANIM_FALL, -1, true);
    // The other worm states set no acceleration, so they rely on this value.
    worm->SetA(0.0f, CAttachWormStaticFunc::GRAVITY);
    worm->SetV(0.0f, 0.0f);
}

void CAttachWormInitState::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
}

bool CAttachWormInitState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    return CAttachWormStaticFunc::CheckGround(machine, other, point);
}
