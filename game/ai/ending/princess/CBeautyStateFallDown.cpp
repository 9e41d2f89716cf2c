/*
 * Starts her fall on entry, then each frame stops it with a splash at the water and hides the
 * crown once that is stolen. Its transition check returns null whatever happens, so the state
 * machine gets no next state from here.
 */
#include "ai/ending/princess/CBeautyStateFallDown.h"

#include "ai/ending/princess/CBeauty.h"

bool CBeautyStateFallDown::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CBeautyStateFallDown::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CBeautyStateFallDown::Enter(CStateMachine* machine)
{
    CBeauty::CastPointer(machine)->FallDown();
}

void CBeautyStateFallDown::Update(CStateMachine* machine)
{
    CBeauty* girl = CBeauty::CastPointer(machine);
    // Stopped and hidden at once: the splash sounds once.
    if (girl->IsInWater() && girl->m_visible) {
        girl->StopFalling();
        girl->playSound("SFX/DRIP5", true, false, false, 0);
    }
    if (girl->IsCrownStolen())
        girl->HideCrown();
    CActorState::Update(machine);
}

CState* CBeautyStateFallDown::ChangeToNextState(CStateMachine*)
{
    return nullptr;
}
