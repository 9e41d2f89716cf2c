// The hero's attack sweep and its body attack.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IVulnus.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormState.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

// Launched by a spin while the carried speed is above this.
const float BODY_ATTACK_SPEED = 0.001f;
// Base damage of one body hit, before AttackByBody scales it by ENEMY_MULTIPLE.
const int BODY_ATTACK_DAMAGE = 5;
const int BODY_ATTACK_KIND = 3;

// tan^2 of 22.5 and of 67.5 degrees: the borders of the five shot sectors.
const float TAN2_22_5 = 0.1715729f;
const float TAN2_67_5 = 5.8284271f;
const float NEAR_ZERO_SQ = 0.1f;
// After a shot without a target, the next ones keep its direction this long.
const float KEEP_AIM_MS = 500.0f;

} // namespace

// The range of weapon is checked before it serves as a shift count. Each weapon has one bit in the
// target's mask, so a mask of 5 admits the whip (1 << 0) and the plasma (1 << 2) but not the gun.
// Targets of the hero's own type are refused.
bool CWorm::CanAttackActor(CActor* target, int weapon)
{
    if (!target || !target->m_visible || weapon < 0 || weapon >= WORM_ATTACK_NUM)
        return false;
    if ((target->m_autoAimMask & (1 << weapon)) == 0 || target->GetType() == GetType())
        return false;
    // An actor that carries this tag but is no IVulnus is refused too, since the failed cast
    // leaves wound null.
    if (target->GetType() == TQ_MESSAGE_TAG_VULNUS) {
        const IVulnus* wound = dynamic_cast<const IVulnus*>(target);
        return wound && wound->IsVulnerable();
    }
    return true;
}

// x and y go in as the hero's position, cut to whole pixels, and come back as the muzzle's.
// Without a sprite, or with an animation index out of range, the result is the hero's own
// position.
vuz::core::vector2df CWorm::MuzzlePosition(int anim, int flags)
{
    int x = static_cast<int>(m_pos.X);
    int y = static_cast<int>(m_pos.Y);
    if (m_pSprite && anim >= 0 && anim < m_pSprite->GetNumberOfAnims())
        m_pSprite->GetModulePosInAFrame(x, y, anim, 0, 0, x, y, flags, &m_renderFX);
    return vuz::core::vector2df(static_cast<float>(x), static_cast<float>(y));
}

// Finds the nearest admissible target centre first, then the sector and the shot vector towards
// it. faceRight is read as well as written: a target at exactly the hero's x leaves the caller's
// value in place, so it must be set before the call.
bool CWorm::AutoAiming(const int animIds[5], float range, int weapon, int& dirIndex, bool& faceRight,
                       vuz::core::vector2df& dir)
{
    // The height the weapon leaves the hero at.
    float aimY = m_pos.Y;
    if (weapon == WORM_ATTACK_SHOOT || weapon == WORM_ATTACK_PLASMA) {
        aimY = MuzzlePosition(animIds[2], m_drawFlags).Y;
    } else {
        // The pose is set before the collision box is read below, and this happens even when no
        // target turns up.
        if (weapon == WORM_ATTACK_WHIP)
            SetAnimation(animIds[2], 1, true);
        const vuz::core::rect<int> box = GetActorColBoxInWorld();
        // The whip aims a third of the way down the box, otherwise the middle is used: a box from
        // y 100 to 160 gives (160 + 2 * 100) / 3 = 120 for the whip and 130 without it.
        if (weapon == WORM_ATTACK_WHIP)
            aimY = static_cast<float>((box.LowerRightCorner.Y + 2 * box.UpperLeftCorner.Y) / 3);
        else
            aimY = static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2);
    }

    // The nearest target; of equals the last one met.
    CActor* best = nullptr;
    // Starting from the squared range lets one comparison serve as range limit and nearest search;
    // a target exactly at the range still counts.
    float bestSq = range * range;
    vuz::core::vector2df bestCentre;
    const auto consider = [&](CActor* target) {
        if (!CanAttackActor(target, weapon) || !target->IsAutoAimingTarget(weapon))
            return;
        const vuz::core::rect<int> box = target->GetActorColBoxInWorld();
        const vuz::core::vector2df centre(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                                          static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2));
        const float dx = centre.X - m_pos.X;
        const float dy = centre.Y - aimY;
        const float sq = dx * dx + dy * dy;
        if (sq <= bestSq) {
            best = target;
            bestSq = sq;
            bestCentre = centre;
        }
    };
    if (IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::array<CActor*> actors = level->GetActiveActorList();
        for (unsigned i = 0; i < actors.size(); ++i)
            consider(actors[i]);
    }
    if (CAttachActorManager* pool = CAttachActorManager::Instance()) {
        const vuz::core::array<CAttachActor*> pooled = pool->GetActiveAttachActorList();
        for (unsigned i = 0; i < pooled.size(); ++i)
            consider(pooled[i]);
    }

    if (best) {
        if (bestCentre.X != m_pos.X)
            faceRight = bestCentre.X > m_pos.X;
        const float sign = faceRight ? 1.0f : -1.0f;
        dirIndex = 2;
        dir = vuz::core::vector2df(sign, 0.0f);
        // A target practically at the aim point yields no usable direction, so the level shot set
        // above stands.
        if (bestSq > NEAR_ZERO_SQ) {
            const float dx = bestCentre.X - m_pos.X;
            const float dy = bestCentre.Y - aimY;
            const float dx2 = dx * dx;
            const float dy2 = dy * dy;
            // Comparing squares avoids a division, so a dx of 0 simply ends in straight up or
            // down. With dx 100 and dy -50, 2500 lies between 1716 and 58284, which gives 1,
            // diagonally up; dy -30 gives 900 and stays level.
            if (dy2 < dx2 * TAN2_22_5)
                dirIndex = 2;
            else if (dy2 < dx2 * TAN2_67_5)
                dirIndex = dy < 0.0f ? 1 : 3;
            else
                dirIndex = dy < 0.0f ? 0 : 4;
            const vuz::core::vector2df sector(sign * static_cast<float>(WORM_SHOOT_ORIENT_X[dirIndex]),
                                              static_cast<float>(WORM_SHOOT_ORIENT_Y[dirIndex]));
            dir = sector;
            if (weapon == WORM_ATTACK_SHOOT || weapon == WORM_ATTACK_PLASMA) {
                // The shot leaves the chosen pose's muzzle, mirrored with the hero.
                const vuz::core::vector2df muzzle = MuzzlePosition(animIds[dirIndex], faceRight ? 0 : 1);
                vuz::core::vector2df toTarget(bestCentre.X - muzzle.X, bestCentre.Y - muzzle.Y);
                const float lengthSq = toTarget.X * toTarget.X + toTarget.Y * toTarget.Y;
                // The exact line is taken only while it agrees with the sector's direction. A
                // target nearer than the muzzle could otherwise turn the shot backwards; the
                // sector vector stays in that case.
                if (lengthSq > NEAR_ZERO_SQ && toTarget.X * sector.X + toTarget.Y * sector.Y > 0.0f) {
                    const float length = std::sqrt(lengthSq);
                    dir = vuz::core::vector2df(toTarget.X / length, toTarget.Y / length);
                }
            }
        }
    } else {
        faceRight = m_bFaceRight;
        if (static_cast<float>(FrameCurrentTime()) - m_lastAimTime < KEEP_AIM_MS) {
            // Shots in a row keep the way the hero is already shooting.
            for (int i = 0; i < 5; ++i) {
                if (m_curAnim == animIds[i]) {
                    dirIndex = i;
                    dir = vuz::core::vector2df((faceRight ? 1.0f : -1.0f) * static_cast<float>(WORM_SHOOT_ORIENT_X[i]),
                                               static_cast<float>(WORM_SHOOT_ORIENT_Y[i]));
                    // m_lastAimTime is left alone here, so kept shots do not prolong the window:
                    // after an aim at 0 ms, a shot at 300 keeps the direction and one at 600 goes
                    // level again.
                    return false;
                }
            }
        }
        dirIndex = 2;
        dir = vuz::core::vector2df(faceRight ? 1.0f : -1.0f, 0.0f);
    }
    m_lastAimTime = static_cast<float>(FrameCurrentTime());
    return best != nullptr;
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
    if (CAttachActorManager* pool = CAttachActorManager::Instance()) {
        const vuz::core::array<CAttachActor*> pooled = pool->GetActiveAttachActorList();
        for (unsigned i = 0; i < pooled.size(); ++i)
            if (CanAttackActor(pooled[i], weapon))
                state->CheckAttacked(this, pooled[i], damageFactor, weapon);
    }
    // The empty test also guarantees that nearest is set when it is dereferenced after the loop.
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
    // Copied out before the list is cleared, because nearest points into that list.
    CAttackable* target = nearest->target;
    m_weaponInfo.ClearHitList();
    state->DoAttacked(this, target, damageFactor, WORM_ATTACK_SHOOT);
}

bool CWorm::IsCanAttackByBody() const
{
    // The carried speed is signed by direction, hence the absolute value.
    return std::fabs(m_carrySpeedX) > BODY_ATTACK_SPEED;
}

// Does not ask IsCanAttackByBody itself; that is left to the caller. Each call hits every
// overlapping actor of the one type again.
void CWorm::AttackByBody()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> body = GetActorColBoxInWorld();
    // The product is cut to a whole number: a multiple of 1.5 gives 7.
    const int damage = static_cast<int>(ENEMY_MULTIPLE * static_cast<float>(BODY_ATTACK_DAMAGE));
    // The level's own list, held by reference, not a copy as in AttackTravel.
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!actor || actor->GetType() != TQ_MESSAGE_TAG_GREEN_ORGAN_WORM)
            continue;
        if (actor->GetActorColBoxInWorld().isRectCollided(body))
            actor->AddAttacker(this, damage, BODY_ATTACK_KIND);
    }
}
