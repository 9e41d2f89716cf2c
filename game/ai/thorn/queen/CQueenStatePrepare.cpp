/*
 * Lets the queen swell for a wait set at each entry, then turns her to the hero and goes on to
 * Hatch; a hit cuts this short.
 */
#include "ai/thorn/queen/CQueenStatePrepare.h"

#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateHatch.h"
#include "ai/thorn/queen/CQueenStaticFunc.h"
#include "common/runtime/Root.h"

bool CQueenStatePrepare::Init()
{
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenStatePrepare::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenStatePrepare::Enter(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    queen->SetAnimation(CQueen::ANIM_PREPARE, -1, true);
    queen->SetPrepareTime();
    queen->m_stateTime = 0.0f;
}

void CQueenStatePrepare::Update(CStateMachine* machine)
{
    CQueen::CastPointer(machine)->m_stateTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CQueenStatePrepare::ChangeFun_NextState(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    if (CState* hit = CQueenStaticFunc::StateAfterHit(queen))
        return hit;
    // The time decides, not the animation's end. The hero may have changed sides since Idle turned
    // her, so she turns again; with no hero she goes on swelling past her time.
    if (queen->m_stateTime >= queen->m_prepareTime && CQueenStaticFunc::TurnToMainPlayer(queen))
        return CQueenStateHatch::GetSingletonPtr();
    return nullptr;
}
