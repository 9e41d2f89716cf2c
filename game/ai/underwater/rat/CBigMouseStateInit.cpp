/*
 * Puts the rat back to its starting condition on activation and then moves on to Wait without a
 * condition. The stage has to be reset here, because Wait and Move both choose what to do by it.
 */
#include "ai/underwater/rat/CBigMouseStateInit.h"

#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/rat/CBigMouseStateWait.h"

namespace {

// The rat's gravity, px/s^2, for the whole level.
const float GRAVITY = 2000.0f;

} // namespace

bool CBigMouseStateInit::Init()
{
    m_checkFuncs.push_back(ChangeState2Wait);
    return true;
}

void CBigMouseStateInit::Enter(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    rat->SetA(0.0f, GRAVITY);
    rat->m_bRidden = false;
    rat->m_stage = CBigMouse::STAGE_BEHIND_DOOR;
}

CState* CBigMouseStateInit::ChangeState2Wait(CStateMachine*)
{
    return CBigMouseStateWait::GetSingletonPtr();
}
