/*
 * Gives the wheel's states their cast and first transition; callers use the cast pointer untested,
 * so machine must not be null.
 */
#include "ai/junkyard/wheel/CWheelStaticFunc.h"

#include "ai/junkyard/wheel/CWheel.h"
#include "ai/junkyard/wheel/CWheelStateWait.h"

CWheel* CWheelStaticFunc::CastPointer(CStateMachine* machine)
{
    return machine ? static_cast<CWheel*>(static_cast<CActor*>(machine)) : nullptr;
}

CState* CWheelStaticFunc::InitToWait(CStateMachine*)
{
    return CWheelStateWait::GetSingletonPtr();
}
