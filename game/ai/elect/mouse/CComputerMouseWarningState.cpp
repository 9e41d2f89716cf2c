/*
 * Chooses between jumping at a hero and going back to rest, by the hero's distance and the time in
 * m_stateTime. Update counts that time only up to the wait, and both range checks give no state
 * when there is no hero distance to measure.
 */
#include "ai/elect/mouse/CComputerMouseWarningState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseInitState.h"
#include "ai/elect/mouse/CComputerMouseJumpState.h"
#include "ai/elect/mouse/CComputerMouseStaticFunc.h"

namespace {
bool Waited(const CComputerMouse& mouse)
{
    return static_cast<float>(mouse.m_stateTime) >= computer_mouse_land_wait_time;
}
} // namespace

bool CComputerMouseWarningState::Init()
{
    m_checkFuncs = {ChangeToJump, ChangeToInit, CComputerMouseStaticFunc::ChangeToHurt};
    return true;
}

void CComputerMouseWarningState::Update(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    if (!Waited(*mouse))
        mouse->UpdateStateTime();
    CActorState::Update(machine);
}

void CComputerMouseWarningState::Exit(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    // The glow is optional, so it is tested before it is stopped.
    if (mouse->m_glow)
        mouse->m_glow->m_playing = false;
}

CState* CComputerMouseWarningState::ChangeToJump(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    float dx = 0.0f;
    const bool fromWaiting = mouse->GetPreviousState() == CComputerMouseInitState::GetSingletonPtr();
    // Coming from the init state skips the wait; coming from a landing does not.
    if (!(fromWaiting || Waited(*mouse)) || !mouse->HeroDistance(dx))
        return nullptr;
    return dx < mouse->m_attackRange ? CComputerMouseJumpState::GetSingletonPtr() : nullptr;
}

CState* CComputerMouseWarningState::ChangeToInit(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    float dx = 0.0f;
    if (!Waited(*mouse) || !mouse->HeroDistance(dx))
        return nullptr;
    // With ranges of 100 and 300, a hero at 90 starts the jump, one at 200 changes nothing and one
    // at 301 sends the mouse back. Exactly 300 neither starts nor ends the warning, so the states
    // do not flip there.
    return dx > mouse->m_warningRange ? CComputerMouseInitState::GetSingletonPtr() : nullptr;
}
