/*
 * Acts as the plant's hub: it is entered on activation and again after a bite, a flinch or a
 * burst. A whole plant opens once and then idles, and from there contact or a hit sends it to
 * another state. The burst flag decides on entry whether it opens at all.
 */
#include "ai/planet/plant/CPlantStateInit.h"

#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateAttack.h"
#include "ai/planet/plant/CPlantStateBind.h"
#include "ai/planet/plant/CPlantStateHurt.h"

bool CPlantStateInit::Init()
{
    m_checkFuncs = {ChangeFunctionToBind, ChangeFunctionToHurt, ChangeFunctionToAttack};
    return true;
}

void CPlantStateInit::Enter(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    if (plant->m_bBurst)
        plant->SetAnimation(CPlant::ANIM_REMAINS, -1, true);
    else
        plant->SetAnimation(CPlant::ANIM_OPEN, 1, true);
}

void CPlantStateInit::Update(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    // Remains offer the companion nothing, so no answer can start a second swallow.
    if (plant->m_curAnim != CPlant::ANIM_REMAINS)
        plant->IsBindWoffel();
    if (plant->m_curAnim == CPlant::ANIM_OPEN && plant->HasEnded())
        plant->SetAnimation(CPlant::ANIM_IDLE, -1, true);
    CActorState::Update(machine);
}

CState* CPlantStateInit::ChangeFunctionToBind(CStateMachine* machine)
{
    return CPlant::CastPointer(machine)->HasBindWoffel() ? CPlantStateBind::GetSingletonPtr() : nullptr;
}

CState* CPlantStateInit::ChangeFunctionToHurt(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    return plant->m_curAnim == CPlant::ANIM_IDLE && plant->HasAttacker() ? CPlantStateHurt::GetSingletonPtr()
                                                                         : nullptr;
}

CState* CPlantStateInit::ChangeFunctionToAttack(CStateMachine* machine)
{
    CPlant* plant = CPlant::CastPointer(machine);
    // The idle test must stand first, because IsAttackHero bites as it tests; swapped, a plant
    // still opening would hurt the hero.
    return plant->m_curAnim == CPlant::ANIM_IDLE && plant->IsAttackHero() ? CPlantStateAttack::GetSingletonPtr()
                                                                          : nullptr;
}
