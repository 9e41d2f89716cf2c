// The hero's attack sweep and its body attack.

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormState.h"

#include <cmath>

namespace {

// Launched by a spin while the carried speed is above this.
const float BODY_ATTACK_SPEED = 0.001f;
const int BODY_ATTACK_DAMAGE = 5;
const int BODY_ATTACK_KIND = 3;

bool Overlap(const vuz::core::rect<int>& a, const vuz::core::rect<int>& b)
{
    return a.UpperLeftCorner.Y < b.LowerRightCorner.Y && b.UpperLeftCorner.Y < a.LowerRightCorner.Y
           && a.UpperLeftCorner.X < b.LowerRightCorner.X && b.UpperLeftCorner.X < a.LowerRightCorner.X;
}

} // namespace

bool CWorm::CanAttackActor(CActor* target, int weapon)
{
    if (!target || !target->m_visible || weapon < 0 || weapon >= WORM_ATTACK_NUM)
        return false;
    return (target->m_autoAimMask & (1 << weapon)) != 0 && target->GetType() != GetType();
}

void CWorm::AttackTravel(CWormState* state, int damageFactor, int weapon)
{
    IActorLevel* level = IActorLevel::Current();
    if (!state || !level)
        return;
    // The state may change the list while it is walked: a copy is walked.
    const vuz::core::array<CActor*> targets = level->GetActiveActorList();
    for (unsigned i = 0; i < targets.size(); ++i)
        if (CanAttackActor(targets[i], weapon))
            state->CheckAttacked(this, targets[i], damageFactor, weapon);
    if (weapon != WORM_ATTACK_SHOOT || m_weaponInfo.m_hitList.empty())
        return;
    // One shot hurts only the nearest target it reached; the first of equals.
    const CWeaponInfo::HitEntry* nearest = nullptr;
    float best = 0.0f;
    for (unsigned i = 0; i < m_weaponInfo.m_hitList.size(); ++i) {
        const CWeaponInfo::HitEntry& entry = m_weaponInfo.m_hitList[i];
        const float dx = entry.point.X - m_pos.X;
        const float dy = entry.point.Y - m_pos.Y;
        const float d = dx * dx + dy * dy;
        if (!nearest || d < best) {
            nearest = &entry;
            best = d;
        }
    }
    CAttackable* target = nearest->target;
    m_weaponInfo.ClearHitList();
    state->DoAttacked(this, target, damageFactor, WORM_ATTACK_SHOOT);
}

bool CWorm::IsCanAttackByBody() const
{
    return std::fabs(m_carrySpeedX) > BODY_ATTACK_SPEED;
}

void CWorm::AttackByBody()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> body = GetActorColBoxInWorld();
    const int damage = static_cast<int>(ENEMY_MULTIPLE * static_cast<float>(BODY_ATTACK_DAMAGE));
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!actor || actor->GetType() != TQ_MESSAGE_TAG_GREEN_ORGAN_WORM)
            continue;
        if (Overlap(actor->GetActorColBoxInWorld(), body))
            actor->AddAttacker(this, damage, BODY_ATTACK_KIND);
    }
}
