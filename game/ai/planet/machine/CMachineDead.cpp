/*
 * Ends the machine on entry: it stops, shows the puff if the level has an effect manager, and is
 * marked removed.
 */
#include "ai/planet/machine/CMachineDead.h"

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/planet/machine/CMachine.h"

bool CMachineDead::Init()
{
    return true;
}

void CMachineDead::Enter(CStateMachine* machine)
{
    CMachine* m = CMachine::CastPointer(machine);
    m->SetV(0.0f, 0.0f);
    // The rolling state gave it gravity, so the acceleration must go too, or it would pick up
    // speed again.
    m->SetA(0.0f, 0.0f);
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(m->m_pos.X, m->m_pos.Y, 0.0f, 0);
    m->SetHP(0);
    m->m_bRemoved = true;
    m->playSound("SFX/CRASH2", true, false, false, 0);
}
