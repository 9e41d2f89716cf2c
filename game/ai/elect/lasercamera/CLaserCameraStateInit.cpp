/*
 * Puts the camera into its starting state: angle reset, sweep set to increase first, beam off.
 * InitToWait tests nothing and always names the Idle state, so this state lasts only until its
 * check is first run.
 */
#include "ai/elect/lasercamera/CLaserCameraStateInit.h"

#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateIdle.h"
#include "ai/framework/AnimationLoops.h"

bool CLaserCameraStateInit::Init()
{
    m_checkFuncs = {InitToWait};
    return true;
}

bool CLaserCameraStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLaserCameraStateInit::Enter(CStateMachine* machine)
{
    CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    camera->ResetLaserCamera();
    camera->ResetCurAngle();
    camera->m_bIncrease = true;
    camera->SetLaserEnable(false);
    camera->SetAnimation(CLaserCamera::ANIM_WAIT, ONCE, true);
}

CState* CLaserCameraStateInit::InitToWait(CStateMachine*)
{
    return CLaserCameraStateIdle::GetSingletonPtr();
}
