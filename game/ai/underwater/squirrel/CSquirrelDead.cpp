/*
 * Starts the die effect where the squirrel stands, if the level has one, then takes the squirrel
 * out by m_bRemoved and zero HP. No check is registered, so nothing here leads out again.
 */
#include "ai/underwater/squirrel/CSquirrelDead.h"

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/underwater/squirrel/CSquirrel.h"

bool CSquirrelDead::Init()
{
    return true;
}

void CSquirrelDead::Enter(CStateMachine* machine)
{
    CSquirrel* squirrel = CSquirrel::CastPointer(machine);
    squirrel->SetFace2(true);
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(squirrel->m_pos.X, squirrel->m_pos.Y, 0.0f, 0);
    squirrel->m_bRemoved = true;
    squirrel->SetHP(0);
}
