/*
 * Times the rest between throws. The elapsed time lives in the wound, as this one state object
 * serves them all; Enter zeroes it and Update adds each frame's interval.
 */
#include "ai/thorn/wound/CVulnusStateIdle.h"

#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/wound/CVulnusStateDead.h"
#include "ai/thorn/wound/CVulnusStateHatch.h"
#include "common/runtime/Root.h"

bool CVulnusStateIdle::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CVulnusStateIdle::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CVulnusStateIdle::Enter(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    wound->SetAnimation(CVulnus::ANIM_IDLE, 1, true);
    wound->m_idleTime = 0.0f;
}

void CVulnusStateIdle::Update(CStateMachine* machine)
{
    CVulnus::CastPointer(machine)->m_idleTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CVulnusStateIdle::ChangeFun_NextState(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    if (wound->CheckAttack())
        return CVulnusStateDead::GetSingletonPtr();
    // With an interval of 1000 and frames of 16 ms, 62 frames make 992 and the 63rd, at 1008,
    // brings the throw.
    return VULNUS_INTERVAL <= wound->m_idleTime ? CVulnusStateHatch::GetSingletonPtr() : nullptr;
}
