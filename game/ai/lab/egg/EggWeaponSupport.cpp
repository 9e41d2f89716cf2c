/*
 * Gives the egg and bomb states their common access to owners, heroes, effects and sounds. Apart
 * from Child, the helpers check for a missing owner, level or manager and then return null, 0 or
 * false or do nothing, so the states can call them directly.
 */
#include "ai/lab/egg/EggWeaponSupport.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/sound/CSoundManager.h"

CAttachActor& Child(CStateMachine* machine)
{
    // The casts are unchecked: these states may only be run by the machine of a CAttachActor.
    return *static_cast<CAttachActor*>(static_cast<CActor*>(machine));
}

CActor* OwnerTarget(const CAttachActor& child)
{
    return child.m_owner ? child.m_owner->m_boundActor : nullptr;
}

int OwnerTag(const CAttachActor& child)
{
    return child.m_owner ? static_cast<int>(child.m_owner->GetType()) : 0;
}

void PlayLevelEffect(int kind, float x, float y)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* effect = effects ? effects->GetEffect(kind) : nullptr)
        effect->Play(x, y, 0.0f, 0);
}

void PlayGameSound(const char* name)
{
    if (CSoundManager* sounds = CSoundManager::Instance())
        sounds->PlaySound(name, 0, true);
}

bool HurtTouchingAliveHeroes(CAttachActor& child, int kind, int reportedKind)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    bool hit = false;
    for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (!child.IsCollisionWithHero(hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // One kind looks up the damage and the other is what the hero is told. The loop goes on
        // after a hit, so two touching heroes are both hurt.
        hero->AddAttacker(&child, player ? player->GetDamageFrom(kind) : 0, reportedKind);
        hit = true;
    }
    return hit;
}

void Burst(CAttachActor& child, int effect)
{
    // The child is not freed here; a clone list holding it returns it to the pool at its next
    // upkeep.
    child.InActivate();
    child.m_bRemoved = true;
    PlayLevelEffect(effect, child.m_pos.X, child.m_pos.Y);
}
