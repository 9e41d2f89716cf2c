/*
 * Loops the standing animation, moos at random, and hands over to the launch state once
 * m_bLaunched is set.
 */
#include "ai/junkyard/fridge/CSupercowStateWait.h"

#include "ai/junkyard/fridge/CSupercow.h"
#include "ai/junkyard/fridge/CSupercowStateLanuch.h"
#include "utility/Math.h"

namespace {

const int ANIM_STAND = 0;
const char* const MOO = "SFX/MOOX";
const char* const LAUNCH_MOO = "SFX/MOO3";

} // namespace

bool CSupercowStateWait::Init()
{
    m_checkFuncs.push_back(IsLanuch);
    return true;
}

void CSupercowStateWait::Enter(CStateMachine* machine)
{
    CSupercow::CastPointer(machine)->SetAnimation(ANIM_STAND, -1, true);
}

// It does not move. Every frame spent on the step draws again.
void CSupercowStateWait::Update(CStateMachine* machine)
{
    CSupercow* cow = CSupercow::CastPointer(machine);
    // On each frame of the step a moo comes with chance 1/4; it is then MOO three times in four,
    // so 3/16 for MOO and 1/16 for LAUNCH_MOO.
    if (cow->m_curAFrame != MOO_AFRAME || (Math::Rand() & 3) != 0)
        return;
    CSupercow::PlayCowSound((Math::Rand() & 3) != 0 ? MOO : LAUNCH_MOO);
}

CState* CSupercowStateWait::IsLanuch(CStateMachine* machine)
{
    if (!CSupercow::CastPointer(machine)->m_bLaunched)
        return nullptr;
    CSupercow::PlayCowSound(LAUNCH_MOO);
    return CSupercowStateLanuch::GetSingletonPtr();
}
