/*
 * Decides the boss's next move for its states. IsSqueezeOrJump picks an attack from the heroes'
 * distances, and IsHurt turns a recorded hit into lost hit points and a flinch or death. Both
 * return the state to change to, or null to stay, but they also change the boss on the way (its
 * target, hit points and untouchable time), so they must not be called as mere queries.
 */
#include "ai/intestine/boss/COrganBossStaticFunc.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossDead.h"
#include "ai/intestine/boss/COrganBossHurt.h"
#include "ai/intestine/boss/COrganBossJump.h"
#include "ai/intestine/boss/COrganBossSqueeze.h"
#include "utility/Math.h"

#include <cstdlib>

namespace {

CActor* MainPlayer(const IActorLevel* level, int index)
{
    return level && index < level->GetMainPlayerCount() ? level->GetMainPlayer(index) : nullptr;
}

} // namespace

COrganBoss* COrganBossStaticFunc::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<COrganBoss>(machine, TQ_MESSAGE_TAG_ORGAN_BOSS, __FILE__, __LINE__,
                                           __PRETTY_FUNCTION__);
}

bool COrganBossStaticFunc::IsTwoActorsTouched(CActor* a, CActor* b)
{
    // A missing actor touches nothing.
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

CState* COrganBossStaticFunc::IsSqueezeOrJump(CStateMachine* machine)
{
    COrganBoss* boss = CastPointer(machine);
    // The animation can end in mid-air, and the landing can come before the animation ends, so
    // each condition is asked for separately.
    if (!boss->HasEnded() || !boss->m_bSplashed || !boss->m_bLanded)
        return nullptr;
    const IActorLevel* level = IActorLevel::Current();
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // Strictly nearer: 249 squeezes and 250 does not. The first hero in range settles it, and
        // m_jumpTarget stays as it was.
        if (hero && std::abs(static_cast<int>(hero->m_pos.X - boss->m_pos.X)) < COrganBoss::SQUEEZE_RANGE)
            return COrganBossSqueeze::GetSingletonPtr();
    }
    // With any count but 2 the index is 0, and MainPlayer turns a missing level or an empty hero
    // list into null.
    CActor* target = MainPlayer(level, count == 2 ? Math::Rand() % 2 : 0);
    if (!target)
        return nullptr;
    boss->m_jumpTarget = target;
    return COrganBossJump::GetSingletonPtr();
}

CState* COrganBossStaticFunc::IsHurt(CStateMachine* machine)
{
    COrganBoss* boss = CastPointer(machine);
    // Tested before the sound and the damage, so a hit during the untouchable time has no effect
    // here.
    if (boss->IsInvincible() || !boss->HasAttacker())
        return nullptr;
    boss->playSound("SFX/PUKE5", false, false, false, 0);
    const int kind = boss->GetAttackerInfo(0).kind;
    // A hit of any other kind costs no hit points, but still plays the sound and leads to the
    // flinch.
    if (kind == WORM_ATTACK_WHIP || kind == WORM_ATTACK_SHOOT || kind == WORM_ATTACK_PLASMA) {
        // The enemy table's entry of the same index, as main player 0 would
        // take it, not the weapon's damage against the boss.
        IMainPlayer* hero = dynamic_cast<IMainPlayer*>(MainPlayer(IActorLevel::Current(), 0));
        if (hero)
            boss->SetHP(boss->GetHP() - hero->GetDamageFrom(kind));
        if (kind != WORM_ATTACK_WHIP) {
            boss->m_invincibleTime = COrganBoss::INVINCIBLE_MS;
            boss->m_autoAimMask = 0;
        }
    }
    // Read after the loss: exactly 0 hit points already means death.
    if (boss->GetHP() > 0)
        return COrganBossHurt::GetSingletonPtr();
    return COrganBossDead::GetSingletonPtr();
}
