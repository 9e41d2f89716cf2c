/*
 * Starts the fall by changing only animation and acceleration, so the velocity left by the waiting
 * state carries over.
 */
#include "ai/junkyard/wheel/CWheelStateDrop.h"

#include "ai/junkyard/wheel/CWheel.h"
#include "ai/junkyard/wheel/CWheelStaticFunc.h"

void CWheelStateDrop::Enter(CStateMachine* machine)
{
    CWheel* wheel = CWheelStaticFunc::CastPointer(machine);
    wheel->SetAnimation(CWheel::ANIM_FALL, -1, true);
    wheel->SetA(0.0f, CWheel::WHEEL_G);
}
