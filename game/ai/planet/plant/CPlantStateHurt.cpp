/*
 * Holds the plant in its flinch for a fixed time, counted down by the frame time, then returns it
 * to the initial state. Neither contact test is called here.
 */
#include "ai/planet/plant/CPlantStateHurt.h"

#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateInit.h"
#include "common/runtime/Root.h"

#include <algorithm>

bool CPlantStateHurt::Init()
{
    m_checkFuncs = {ChangeFunctionToInit};
    return true;
}

void CPlantStateHurt::Enter(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    plant->SetAnimation(CPlant::ANIM_FLINCH, -1, true);
    plant->m_hurtTime = PLANT_HURT_TIME;
    plant->playSound("SFX/SPLOCH", true, false, false, 0);
}

void CPlantStateHurt::Update(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    // Stops at zero; 2000 ms in 20 ms frames takes 100 updates.
    plant->m_hurtTime = std::max(0.0f, plant->m_hurtTime - static_cast<float>(FrameIntervalTime()));
    CActorState::Update(machine);
}

CState* CPlantStateHurt::ChangeFunctionToInit(CStateMachine* machine)
{
    return CPlant::CastPointer(machine)->m_hurtTime <= 0.0f ? CPlantStateInit::GetSingletonPtr() : nullptr;
}
