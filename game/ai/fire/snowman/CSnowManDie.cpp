/*
 * Runs the snowman's death up to its removal from play. Enter starts the jump and notes the place
 * of death; Update then works from m_time alone, first for the bursts scattered round that place,
 * later for the removal that brings on gem and trigger. No change function is registered here, so
 * the state has no way out of its own and Exit runs when something else ends it.
 */
#include "ai/fire/snowman/CSnowManDie.h"

#include "ai/fire/snowman/CSnowMan.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/IActorLevel.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

namespace {

CEffect* LevelEffect(CEffect::TQ_EFFECT_TYPE type)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    return effects ? effects->GetEffect(type) : nullptr;
}

// A point about the place of death; x is drawn first.
vuz::core::vector2df AroundDeath(const CSnowMan* snowman)
{
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be left open by C++.
    const int dx = Math::Rand(-50, 50, 0);
    const int dy = Math::Rand(-100, 20, 0);
    return vuz::core::vector2df(snowman->m_deathPos.X + static_cast<float>(dx),
                                snowman->m_deathPos.Y + static_cast<float>(dy));
}

} // namespace

void CSnowManDie::Burst(CSnowMan* snowman)
{
    const vuz::core::vector2df sparks = AroundDeath(snowman);
    if (CShootEffect* shoot = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::TQ_EFFECT_SHOOT)))
        shoot->Play(0, sparks, 0);
    const vuz::core::vector2df puff = AroundDeath(snowman);
    if (CEffect* die = LevelEffect(CEffect::TQ_EFFECT_DIE))
        die->Play(puff.X, puff.Y, 0.0f, 0);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/SPLOCH", 0, true);
}

void CSnowManDie::Enter(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    snowman->SetAnimation(CSnowMan::ANIM_DIE, 3, true);
    snowman->m_autoAimMask = 0;
    snowman->SetV(0.0f, CSnowMan::DEATH_JUMP_VY);
    // Taken before the jump moves the body, so the bursts stay here while m_pos goes on changing.
    snowman->m_deathPos = vuz::core::vector2df(snowman->m_pos.X, snowman->m_pos.Y);
    snowman->m_time = 0;
}

void CSnowManDie::Update(CStateMachine* machine)
{
    CSnowMan* snowman = CSnowMan::CastPointer(machine);
    const unsigned before = snowman->m_time;
    snowman->m_time += CSnowMan::FrameInterval();
    // The whole-number quotient rises when a 100 ms mark is passed: a step from 90 to 123 goes
    // from 0 to 1 and bursts, one from 123 to 156 stays at 1. A frame that passes several marks
    // still bursts once.
    if (snowman->m_time < CSnowMan::DEATH_EFFECTS_TIME &&
        snowman->m_time / CSnowMan::DEATH_EFFECT_INTERVAL > before / CSnowMan::DEATH_EFFECT_INTERVAL)
        Burst(snowman);
    // m_visible also serves as a latch: cleared below, it keeps this block from running again on
    // later frames.
    if (snowman->HasEnded() && snowman->m_visible && snowman->m_time > CSnowMan::REMOVAL_TIME) {
        snowman->m_bRemoved = true;
        snowman->m_playing = false;
        snowman->m_visible = false;
        snowman->EnableTriggerAndGem(true);
    }
    CActorState::Update(machine);
}

void CSnowManDie::Exit(CStateMachine*)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->GrantAchievement(0, CSnowMan::ACHIEVEMENT);
}
