/*
 * Plays out the bee's death: entry stops it, starts the clock and throws the burst, and the
 * updates then hide the body and later mark the bee for removal. No check is registered, so
 * removal is what ends it.
 */
#include "ai/elect/bee/CElectBeeStateDead.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"

void CElectBeeStateDead::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->SetAnimation(CElectBee::ANIM_DIE, ONCE, true);
    bee->SetV(0.0f, 0.0f);
    bee->SetA(0.0f, 0.0f);
    bee->ResetTime();
    bee->DropObjects();
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        puff->Play(bee->m_pos.X, bee->m_pos.Y, 0.0f, 0);
    bee->playSound(CElectBee::DEATH_SOUND, true, false, false, 0);
}

void CElectBeeStateDead::Update(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // Hiding is not removal: the body goes with its animation while the bee stays in play for its
    // sparks.
    if (bee->HasEnded())
        bee->m_visible = false;
    // Both tests every frame: the sparks that fell out of sight go out.
    const bool sparksShow = bee->IsObjectsVisible();
    // With the last spark gone at 900 ms it leaves then; with one still showing at 1500 ms it
    // leaves anyway.
    if (!sparksShow || bee->TimeSinceMark() >= CElectBee::DEATH_REMOVAL_TIME)
        bee->m_bRemoved = true;
    CActorState::Update(machine);
}

void CElectBeeStateDead::Exit(CStateMachine* machine)
{
    CElectBee::CastPointer(machine)->CleanAttackerInfo();
}
