/*
 * Flies one bottle from the monkey's hand to a hero or the floor. Enter sets its arc,
 * CheckCollision records a floor contact in m_bOnGround, and Update acts on that flag or on a hero
 * it meets, deactivating the bottle either way. All per-bottle data sits on the bottle, as the
 * state is shared.
 */
#include "ai/lab/bottlemonkey/CThrowBottleState.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/bottlemonkey/CBottleMonkey.h"

namespace {

// The kind a bottle reports to the hero it hits.
const int BOTTLE_ATTACK_KIND = 2;
// Floor boxes: the only geometry a bottle breaks on.
const unsigned GROUND_CATEGORY = 2;

CAttachActor* Bottle(CStateMachine* machine)
{
    return static_cast<CAttachActor*>(static_cast<CActor*>(machine));
}

} // namespace

int CThrowBottleState::Damage()
{
    // The cast drops the fraction: a multiple of 1.5 would give 7.5 and so 7.
    return static_cast<int>(ENEMY_MULTIPLE * static_cast<float>(CBottleMonkey::BOTTLE_DAMAGE));
}

void CThrowBottleState::Enter(CStateMachine* machine)
{
    CAttachActor* bottle = Bottle(machine);
    // A bottle without an owner flies left.
    const bool right = bottle->m_owner && bottle->m_owner->IsFace2Right();
    bottle->SetV(right ? CBottleMonkey::BOTTLE_V_X : -CBottleMonkey::BOTTLE_V_X, CBottleMonkey::BOTTLE_V_Y);
    // Starting with no vertical speed, it travels about 250 px across and 275 px down in the first
    // half second.
    bottle->SetA(0.0f, CBottleMonkey::BOTTLE_GRAVITY);
    bottle->SetAnimation(CBottleMonkey::ANIM_BOTTLE, LOOP_FOREVER, true);
}

void CThrowBottleState::Update(CStateMachine* machine)
{
    CAttachActor* bottle = Bottle(machine);
    IActorLevel* level = IActorLevel::Current();
    // The first living hero it meets takes it, and it is gone.
    for (int i = 0; level && i < level->GetMainPlayerAliveCount(); ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (hero && bottle->IsCollisionWithHero(hero)) {
            hero->AddAttacker(bottle, Damage(), BOTTLE_ATTACK_KIND);
            bottle->InActivate();
            break;
        }
    }
    // The active test keeps a bottle already spent on a hero from also shattering on the floor in
    // the same frame.
    if (bottle->m_bOnGround && bottle->m_bActive) {
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        // The effect is optional; with no level, manager or free effect the bottle still sounds
        // and goes.
        if (CEffect* bomb = effects ? effects->GetEffect(CEffect::TQ_EFFECT_BOMB) : nullptr)
            bomb->Play(bottle->m_pos.X, bottle->m_pos.Y, 0.0f, 0);
        bottle->playSound("SFX/GLASS3", false, false, false, 0);
        bottle->InActivate();
    }
    CActorState::Update(machine);
}

bool CThrowBottleState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CAttachActor* bottle = Bottle(machine);
    if (!other || !point || point->separation == 0.0f || !bottle->m_bCollide
        || (other->GetFilterData().categoryBits & GROUND_CATEGORY) == 0)
        return true;
    // Only the first such contact counts: one against a wall leaves the
    // bottle falling through everything (intended).
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    // With y growing downwards, a normal with negative y points up, so the bottle has landed on
    // top of something. Update breaks it later.
    bottle->m_bOnGround = n.y < 0.0f;
    // Closes the early return above for later contacts, so the position is corrected once.
    bottle->m_bCollide = false;
    // Both branches move the bottle out of the overlap, where separation is negative: with s = -3
    // and n = (0, -1), y drops by 3 and the bottle rises. Below FLOOR_NORMAL_Y the x part is left
    // out, so the bottle is not shifted sideways.
    if (n.y >= FLOOR_NORMAL_Y)
        bottle->SetPosition(bottle->m_pos.X - s * n.x, bottle->m_pos.Y - s * n.y, 0.0f);
    else
        bottle->SetPosition(bottle->m_pos.X, bottle->m_pos.Y - s * n.y, 0.0f);
    return true;
}
