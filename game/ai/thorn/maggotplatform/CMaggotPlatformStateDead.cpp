/*
 * Stops a killed platform's drift and wave motion, lets the dead fall's pull take over, and tests
 * at each check whether the platform has left the picture.
 */
#include "ai/thorn/maggotplatform/CMaggotPlatformStateDead.h"

#include "ai/thorn/maggotplatform/CMaggotPlatform.h"

bool CMaggotPlatformStateDead::Init()
{
    m_checkFuncs = {ChangeFun_LeavePlay};
    return true;
}

bool CMaggotPlatformStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMaggotPlatformStateDead::Enter(CStateMachine* machine)
{
    CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
    platform->SetV(0.0f, 0.0f);
    platform->SetA(0.0f, MAGGOT_PLATFORM_DEAD_ACCELERATE_Y);
    platform->DestroyCameraLock();
}

CState* CMaggotPlatformStateDead::ChangeFun_LeavePlay(CStateMachine* machine)
{
    CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
    if (platform->IsOutOfView()) {
        // The check returns null even here, so it can run again; repeating these writes changes
        // nothing.
        platform->SetHP(0);
        platform->m_bRemoved = true;
        platform->m_playing = false;
        platform->m_visible = false;
    }
    return nullptr;
}
