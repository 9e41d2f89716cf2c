/*
 * Lets the mouse fall back to its spawn point, plays the landing there and returns to the warning
 * state. The current animation marks the progress: Update switches it near the ground, and
 * ChangeToWarning waits for that one to end.
 */
#include "ai/elect/mouse/CComputerMouseLandState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseStaticFunc.h"
#include "ai/elect/mouse/CComputerMouseWarningState.h"
#include "ai/framework/AnimationLoops.h"

bool CComputerMouseLandState::Init()
{
    m_checkFuncs = {ChangeToWarning, CComputerMouseStaticFunc::ChangeToHurt};
    return true;
}

void CComputerMouseLandState::Enter(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    mouse->SetA(0.0f, CComputerMouse::FALL_G);
    mouse->FaceHero();
    // The warning state's own code never zeroes this clock, so time counted here goes toward its
    // wait.
    mouse->m_stateTime = 0;
}

// In the last stretch it stops at the spawn point and shows the landing.
void CComputerMouseLandState::Update(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    mouse->UpdateStateTime();
    if (mouse->m_pos.Y >= mouse->m_spawnPos.Y - CComputerMouse::LAND_SHOW_HEIGHT
        && mouse->m_curAnim != CComputerMouse::ANIM_LAND) {
        // The test above lets this run once per landing; restarted each frame, the animation would
        // never end.
        mouse->SetAnimation(CComputerMouse::ANIM_LAND, ONCE, true);
        mouse->ResetVY();
        mouse->SetA(0.0f, 0.0f);
        mouse->SetPosition(mouse->m_spawnPos.X, mouse->m_spawnPos.Y, 0.0f);
    }
    CActorState::Update(machine);
}

CState* CComputerMouseLandState::ChangeToWarning(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    return mouse->m_curAnim == CComputerMouse::ANIM_LAND && mouse->HasEnded()
               ? CComputerMouseWarningState::GetSingletonPtr()
               : nullptr;
}
