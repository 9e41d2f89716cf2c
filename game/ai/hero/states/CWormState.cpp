#include "ai/hero/states/CWormState.h"

#include "ai/framework/CAttackable.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWorm.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

namespace {

// Ground the hero can stand on.
const int STANDABLE_GROUND = 0x1776;

// The side code of a shot entering the target's left edge.
const int HIT_FROM_LEFT = 1;

bool IsShotWeapon(int weapon)
{
    return weapon == WORM_ATTACK_WHIP || weapon == WORM_ATTACK_SHOOT || weapon == WORM_ATTACK_PLASMA;
}

// Sparks where the hit landed. The snowman's own sparks sit inside its body,
// away from the side the shot came in by. The hit code is the answer, also
// when the level has no such effect.
int PlayHitEffect(CAttackable* target, int hit, const vuz::core::vector2df& point)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (target->GetType() == TQ_MESSAGE_TAG_SNOWMAN) {
        const vuz::core::rect<int> box = target->GetActorColBoxInWorld();
        const float along = 0.75f * static_cast<float>(box.getWidth());
        const vuz::core::vector2df at(point.X + (hit == HIT_FROM_LEFT ? along : -along),
                                      point.Y + static_cast<float>(box.getHeight()) / 3.0f);
        CShootEffect* sparks =
            effects ? dynamic_cast<CShootEffect*>(effects->GetEffect(CEffect::TQ_EFFECT_SNOWMAN_SHOOT)) : nullptr;
        return sparks ? sparks->Play(hit, at, hit == HIT_FROM_LEFT ? 1 : 0) : hit;
    }
    CShootEffect* sparks = effects ? dynamic_cast<CShootEffect*>(effects->GetEffect(CEffect::TQ_EFFECT_SHOOT)) : nullptr;
    return sparks ? sparks->Play(hit, point, 0) : hit;
}

// The hit code of the weapon's shot against the target (0: none), with the
// hit point; a hero that is no walking hero, or no weapon of its, misses.
int ShotHit(CActor* hero, CAttackable* target, int weapon, vuz::core::vector2df& point)
{
    CWorm* worm = dynamic_cast<CWorm*>(hero);
    if (!worm || !target || !IsShotWeapon(weapon))
        return 0;
    return worm->m_weaponInfo.CheckAttackedShoot(worm, target, point, weapon);
}

} // namespace

int CWormState::CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon)
{
    vuz::core::vector2df point;
    const int hit = ShotHit(hero, target, weapon, point);
    if (hit == 0)
        return 0;
    CWeaponInfo& weapons = static_cast<CWorm*>(hero)->m_weaponInfo;
    const int damage = CWeaponInfo::GetDamage(weapon, target);
    // The sweep resolves the whip's and the gun's list afterwards.
    if (weapon != WORM_ATTACK_PLASMA)
        return weapons.AddToHitList(target, point) ? 1 : 0;
    // Plasma passes through: each target is hurt once per list.
    if (weapons.AddToHitList(target, point))
        target->AddAttacker(hero, damageFactor * damage, WORM_ATTACK_PLASMA);
    return PlayHitEffect(target, hit, point);
}

int CWormState::DoAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon)
{
    vuz::core::vector2df point;
    const int hit = ShotHit(hero, target, weapon, point);
    if (hit == 0)
        return 0;
    target->AddAttacker(hero, damageFactor * CWeaponInfo::GetDamage(weapon, target), weapon);
    return PlayHitEffect(target, hit, point);
}

void CWormState::UpdateGroundPrelude(CWorm* hero, bool left, bool right)
{
    if (hero->m_groundFlags & PHY_BOX_TYPE_SLIDE_FAST) {
        if (!hero->m_bFastSlide)
            hero->StartFastSlide(false);
        hero->UpdateFastSlide(left, right, static_cast<float>(FrameIntervalTime()) / 1000.0f);
    } else if (hero->m_groundFlags & STANDABLE_GROUND) {
        hero->EndFastSlide(false);
    }
}
