/*
 * Handles contact between heroes and the truck. Enter adjusts the boss's HP or its HP base by
 * difficulty, Update hurts each main player whose box overlaps the boss's, and the single check
 * leads back to waiting. A hero who stays in contact therefore keeps this state going after the
 * animation has ended.
 */
#include "ai/junkyard/truck/CGarbageTruckManShake.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"

namespace {

// A hero that is also an IMainPlayer works out the damage itself; any other actor gets it from the
// weapon table.
int ShakeDamageTo(CActor* hero)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(ACTOR_ATTACK_GARBAGE_SHAKE)
                  : CWeaponInfo::GetDamage(static_cast<WP_ATTACK_TYPE>(ACTOR_ATTACK_GARBAGE_SHAKE), hero);
}

} // namespace

bool CGarbageTruckManShake::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToIdle);
    return true;
}

void CGarbageTruckManShake::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->SetAnimation(CGarbageTruckBoss::ANIM_MAN_SHAKE, 1, true);
    const IActorLevel* level = IActorLevel::Current();
    // Without a level the easiest branch is taken: HP stays as it is and becomes the new base.
    if (level && level->GetDifficulty() != 0)
        boss->SetHP(static_cast<int>(CGarbageTruckBoss::GARBAGE_BOSS_HP_MAX));
    else
        boss->m_hpBase = boss->GetHP();
}

// The x distance is cut to a whole number before its sign is tested, so a hero 0.5 px to the left
// gives 0 and counts as being on the right.
void CGarbageTruckManShake::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    // Only the sideways speed is stopped; the vertical speed is kept, so a fall or hop under way
    // goes on.
    boss->SetV(0.0f, boss->GetV().Y);
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // The last hero decides the way the man looks.
        boss->SetFace2(static_cast<int>(hero->m_pos.X - boss->m_pos.X) < 0);
        if (boss->IsCollisionWithHero(hero))
            hero->AddAttacker(boss, ShakeDamageTo(hero), ACTOR_ATTACK_GARBAGE_SHAKE);
    }
    CActorState::Update(machine);
}

CState* CGarbageTruckManShake::ChangeFunctionToIdle(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    return boss->HasEnded() && !boss->IsTouchingAnyHero() ? CGarbageTruckManIdle::GetSingletonPtr() : nullptr;
}
