/*
 * Runs a bomb from its placing beside the owner to its explosion. Enter positions it and restarts
 * its clock; Update adds the frame time and sets it off on a timeout or a hit. The explosion
 * reports damage to whoever stands within a circle and then deactivates the bomb.
 */
#include "ai/lab/egg/CChickenBombInitState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/egg/EggWeaponSupport.h"
#include "ai/lab/egg/EggWeaponTuning.h"
#include "common/runtime/Root.h"

namespace {

bool InBlast(const CAttachActor& bomb, const CActor& victim)
{
    const float dx = victim.m_pos.X - bomb.m_pos.X;
    const float dy = victim.m_pos.Y - bomb.m_pos.Y;
    // Compares squares, so no root is needed. With a range of 200, a victim 120 px right and 160
    // px down gives 14400 + 25600 = 40000, exactly the limit, and is still hurt.
    return dx * dx + dy * dy <= BOMB_DAMAGE_RANGE * BOMB_DAMAGE_RANGE;
}

int BombDamageTo(CActor* hero)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(ACTOR_ATTACK_CHICKENBOMB) : 0;
}

void Explode(CAttachActor& bomb)
{
    const IActorLevel* level = IActorLevel::Current();
    // Zero without a level, which keeps the later uses of the level pointer from being reached.
    const int heroes = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < heroes; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && InBlast(bomb, *hero))
            hero->AddAttacker(&bomb, BombDamageTo(hero), ACTOR_ATTACK_CHICKENBOMB);
    }
    // The owner suffers the blast as the first hero would.
    CActor* owner = bomb.m_owner;
    // The first hero only supplies the damage figure and may stand outside the blast himself;
    // without him the owner takes nothing.
    CActor* firstHero = heroes > 0 ? level->GetMainPlayer(0) : nullptr;
    if (owner && firstHero && InBlast(bomb, *owner))
        owner->AddAttacker(&bomb, BombDamageTo(firstHero), ACTOR_ATTACK_GENERAL);
    PlayLevelEffect(CEffect::TQ_EFFECT_DIE, bomb.m_pos.X, bomb.m_pos.Y);
    bomb.playSound("SFX/EXPLOSION", false, false, false, 0);
    bomb.InActivate();
}

} // namespace

void CChickenBombInitState::Enter(CStateMachine* machine)
{
    CAttachActor& bomb = Child(machine);
    bomb.SetAnimation(ANIM_BOMB, -1, true);
    if (const CActor* owner = bomb.m_owner)
        bomb.SetPosition(owner->m_pos.X + CHICKEN_BOMB_INIT_OFFSET_X, owner->m_pos.Y + CHICKEN_BOMB_INIT_OFFSET_Y,
                         0.0f);
    bomb.m_playing = true;
    bomb.m_time = 0;
}

void CChickenBombInitState::Update(CStateMachine* machine)
{
    CAttachActor& bomb = Child(machine);
    bomb.m_time += FrameIntervalTime();
    if (static_cast<float>(bomb.m_time) > BOMB_LIFE_TIME || bomb.HasAttacker())
        Explode(bomb);
    CActorState::Update(machine);
}
