/*
 * Plays the opening animation and, when it has ended, releases the swarms and hands over to Idle.
 */
#include "ai/thorn/queen/CQueenStateHatch.h"

#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/queen/CQueenStaticFunc.h"

bool CQueenStateHatch::Init()
{
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenStateHatch::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenStateHatch::Enter(CStateMachine* machine)
{
    CQueen::CastPointer(machine)->SetAnimation(CQueen::ANIM_HATCH, 1, true);
}

CState* CQueenStateHatch::ChangeFun_NextState(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    // Asked before the animation's end: a hit on the last frame sends her to Hurt or Dead and no
    // swarm comes out.
    if (CState* hit = CQueenStaticFunc::StateAfterHit(queen))
        return hit;
    if (!queen->HasEnded())
        return nullptr;
    queen->Hatch();
    return CQueenStateIdle::GetSingletonPtr();
}
