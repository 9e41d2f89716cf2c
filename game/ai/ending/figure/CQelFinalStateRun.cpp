/*
 * Holds the figure hidden for its opening wait, then sends it running towards the princess. Time
 * adds up in m_stateTime, which Enter clears, and the nearness check leads on to Meet.
 */
#include "ai/ending/figure/CQelFinalStateRun.h"

#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateMeet.h"
#include "common/runtime/Root.h"

bool CQelFinalStateRun::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CQelFinalStateRun::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFinalStateRun::Enter(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    qel->SetAnimation(CQelFinal::ANIM_RUN, -1, true);
    qel->Show(false);
    qel->SetV(0.0f, 0.0f);
    qel->SetA(0.0f, 0.0f);
    qel->m_stateTime = 0;
}

void CQelFinalStateRun::Update(CStateMachine* machine)
{
    CQelFinal* qel = CQelFinal::CastPointer(machine);
    // The fraction of a millisecond is dropped: at 16.7 ms a frame, 16 is added, and the wait
    // passes at the 126th step with 2016.
    qel->m_stateTime += static_cast<int>(FrameIntervalTime());
    if (qel->m_stateTime > CQelFinal::QEL_FINAL_WAIT_TIME) {
        qel->SetV(CQelFinal::QEL_FINAL_RUN_SPEED_X, 0.0f);
        qel->Show(true);
    }
    CActorState::Update(machine);
}

CState* CQelFinalStateRun::ChangeToNextState(CStateMachine* machine)
{
    // The wait plays no part in this test, and Meet does not show the figure, so it must spawn at
    // least the beauty distance away.
    return CQelFinal::CastPointer(machine)->IsBeautyNear() ? CQelFinalStateMeet::GetSingletonPtr() : nullptr;
}
