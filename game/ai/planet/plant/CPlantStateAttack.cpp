/*
 * Plays one bite and goes back to the initial state when it ends, unless the companion is
 * swallowed first. Contact with a hero restarts the animation, so the end is not reached while he
 * keeps touching.
 */
#include "ai/planet/plant/CPlantStateAttack.h"

#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateInit.h"

bool CPlantStateAttack::Init()
{
    m_checkFuncs = {ChangeFunctionToBind, ChangeFunctionToInit};
    return true;
}

void CPlantStateAttack::Enter(CStateMachine* machine)
{
    CPlant::CastPointer(machine)->SetAnimation(CPlant::ANIM_BITE, 1, true);
}

void CPlantStateAttack::Update(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    // The test itself deals the damage, so it must be called just once per update.
    if (plant->IsAttackHero())
        plant->SetAnimation(CPlant::ANIM_BITE, 1, true);
    plant->IsBindWoffel();
    CActorState::Update(machine);
}

CState* CPlantStateAttack::ChangeFunctionToBind(CStateMachine* machine)
{
    return CPlantStateInit::ChangeFunctionToBind(machine);
}

CState* CPlantStateAttack::ChangeFunctionToInit(CStateMachine* machine)
{
    return CPlant::CastPointer(machine)->HasEnded() ? CPlantStateInit::GetSingletonPtr() : nullptr;
}
