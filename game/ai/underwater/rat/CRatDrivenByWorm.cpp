/*
 * Sets the run speed and animation on entry and adds no exit check.
 */
#include "ai/underwater/rat/CRatDrivenByWorm.h"

#include "ai/underwater/rat/CRatFromCage.h"

void CRatDrivenByWorm::Enter(CStateMachine* machine)
{
    CRatFromCage* rat = CRatFromCage::CastPointer(machine);
    rat->SetV(CRatFromCage::RUN_SPEED_X, 0.0f);
    rat->SetAnimation(CRatFromCage::ANIM_RUN, -1, true);
}
