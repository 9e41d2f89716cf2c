/*
 * Throws the mouse straight up and passes it to the attack state near the top. Enter gives speed
 * and deceleration, ChangeToAttack watches the height, and Exit ends the motion's pull. Y grows
 * downward, so rising means a negative speed and a shrinking Y.
 */
#include "ai/elect/mouse/CComputerMouseJumpState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseAttackState.h"
#include "ai/elect/mouse/CComputerMouseStaticFunc.h"

#include <algorithm>
#include <cmath>

namespace {
float TopY(const CComputerMouse& mouse)
{
    return mouse.m_spawnPos.Y - computer_mouse_jump_height;
}
} // namespace

bool CComputerMouseJumpState::Init()
{
    m_checkFuncs = {ChangeToAttack, CComputerMouseStaticFunc::ChangeToHurt};
    return true;
}

// Thrown up so that the fall's deceleration stops it at the top.
void CComputerMouseJumpState::Enter(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    // A negative height would put a negative number under the root and make the speed NaN.
    const float height = std::max(0.0f, computer_mouse_jump_height);
    // With a deceleration of 2 and a height of 100 the speed is the root of 400, so 20 upward.
    mouse->SetV(0.0f, -std::sqrt(2.0f * CComputerMouse::FALL_G * height));
    mouse->SetA(0.0f, CComputerMouse::FALL_G);
}

void CComputerMouseJumpState::Update(CStateMachine* machine)
{
    CComputerMouse::CastPointer(machine)->UpdateStateTime();
    CActorState::Update(machine);
}

void CComputerMouseJumpState::Exit(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    mouse->SetA(0.0f, 0.0f);
    // The attack may begin a little short of the top, so the exact height is set here.
    mouse->SetPosition(mouse->m_spawnPos.X, TopY(*mouse), 0.0f);
    if (mouse->m_glow)
        mouse->m_glow->m_playing = false;
}

CState* CComputerMouseJumpState::ChangeToAttack(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    return mouse->m_pos.Y <= TopY(*mouse) + CComputerMouse::RISE_REACH ? CComputerMouseAttackState::GetSingletonPtr()
                                                                        : nullptr;
}
