/*
 * Turns the sprite back to angle 0, lets the spider drop under SPIDER_FALL_G and, in the update
 * that finds it landed, takes it out with a puff.
 */
#include "ai/elect/spider/CSpiderStateDead.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"

void CSpiderStateDead::Enter(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    TurnSpriteAboutItself(*spider, 0.0f);
    spider->SetAnimation(CSpider::ANIM_DIE, 1, true);
    spider->ResetVY();
    spider->SetA(0.0f, SPIDER_FALL_G);
    spider->playSound(CSpider::DEATH_SOUND, true, false, false, 0);
}

void CSpiderStateDead::Update(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    if (spider->m_bLanded) {
        spider->m_bRemoved = true;
        spider->m_visible = false;
        // Lowering the flag makes this block run once for a landing; left up, a further update
        // would play the puff again.
        spider->m_bLanded = false;
        IActorLevel* level = IActorLevel::Current();
        // Without a level, an effect manager or an effect the spider is still taken out, just
        // without the puff.
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
            puff->Play(spider->m_pos.X, spider->m_pos.Y, 0.0f, 0);
    }
    CActorState::Update(machine);
}

void CSpiderStateDead::Exit(CStateMachine* machine)
{
    CSpider::CastPointer(machine)->CleanAttackerInfo();
}
