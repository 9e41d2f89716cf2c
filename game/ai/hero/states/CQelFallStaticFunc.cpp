/*
 * Steers the falling hero, shows its hits and picks the state that a key press leads to.
 * UpdatePosition and UpdateAnimation work as a pair through m_bHurtable and m_fallRecoveryTime: a
 * hit clears the flag and zeroes the timer in UpdateAnimation, and UpdatePosition counts the timer
 * up until it sets the flag again. The fall's animations form a chain from hit to recovery to
 * fall, once with the gun and once without.
 */
#include "ai/hero/states/CQelFallStaticFunc.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateShoot.h"
#include "ai/hero/states/CQelFallStateWhip.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <algorithm>
#include <cmath>

const float QEL_FALL_V_X = 500.0f;
const float QEL_FALL_V_Y = 500.0f;

namespace {

// Sideways drift decays by this factor of its speed per second; harder while
// the hero recovers from a hit.
const float DRAG = -2.0f;
// A drift of 500 px/s is slowed by 2000 px/s per second with this factor, against 1000 with DRAG.
const float RECOVERY_DRAG = -4.0f;
const float DRIFTING = 0.001f;
// ms after a hit before the hero can be hit again.
const float RECOVERY_MS = 1000.0f;

void KeepInCameraHeight(CWorm* hero)
{
    // Only the position is held in; the vertical speed is left as it is. Without a level there is
    // no limit.
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rectf view = level->GetCameraRect();
    if (hero->m_pos.Y < view.UpperLeftCorner.Y)
        hero->SetPosition(hero->m_pos.X, view.UpperLeftCorner.Y, hero->m_pos.Z);
    else if (hero->m_pos.Y > view.LowerRightCorner.Y)
        hero->SetPosition(hero->m_pos.X, view.LowerRightCorner.Y, hero->m_pos.Z);
}

} // namespace

CState* CQelFallStaticFunc::CheckChange2Shoot(CStateMachine* machine)
{
    CWeaponInfo& weapons = CWorm::CastPointer(machine)->m_weaponInfo;
    if (weapons.m_ammo[WORM_ATTACK_PLASMA] >= 1)
        return CWormBase::WasKeyPressed(GAME_KEY_SHOOT) ? CQelFallStateShoot::GetSingletonPtr() : nullptr;
    // While the latch is set, holding shoot does nothing. A press clears it and still returns
    // null; if the key is held on the next check and rounds are left, the gun comes out then.
    if (weapons.m_bShootFlag2) {
        if (CWormBase::WasKeyPressed(GAME_KEY_SHOOT))
            weapons.m_bShootFlag2 = false;
        return nullptr;
    }
    if (CWormBase::IsKeyHeld(GAME_KEY_SHOOT) && weapons.m_ammo[WORM_ATTACK_SHOOT] > 0)
        return CQelFallStateShoot::GetSingletonPtr();
    return nullptr;
}

// Unlike the ground's whip, this one does not ask whether the hero is bare.
CState* CQelFallStaticFunc::IsWhip(CStateMachine*)
{
    return CWormBase::WasKeyPressed(GAME_KEY_WHIP) ? CQelFallStateWhip::GetSingletonPtr() : nullptr;
}

void CQelFallStaticFunc::UpdatePosition(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    vuz::core::vector2df& v = hero->m_v;
    vuz::core::vector2df& a = hero->m_a;
    // m_bHurtable doubles as the recovered flag: clear while a hit wears off.
    if (std::fabs(v.X) > DRIFTING)
        a.X = v.X * (hero->m_bHurtable ? DRAG : RECOVERY_DRAG);
    // The limit must be passed, not just reached: with frames of 40 ms the timer stands at 1000
    // after 25 of them, and the 26th, at 1040, ends the recovery.
    if (!hero->m_bHurtable)
        hero->m_fallRecoveryTime += static_cast<float>(FrameIntervalTime());
    // Kept: once recovered the timer stays past the limit, so sideways speed
    // is stopped every frame unless a side key is held.
    if (hero->m_fallRecoveryTime > RECOVERY_MS) {
        a.X = 0.0f;
        v.X = 0.0f;
        hero->m_bHurtable = true;
    }

    // During recovery a released side key does not stop the hero; the drag slows it instead. The
    // releases come before the held keys, so a key still down sets its speed again.
    if (CWormBase::WasKeyReleased(GAME_KEY_LEFT | GAME_KEY_RIGHT) && hero->m_bHurtable) {
        v.X = 0.0f;
        a.X = 0.0f;
    }
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero->SetFace2(false);
        v.X = -QEL_FALL_V_X;
        a.X = 0.0f;
    }
    // With both sides held right wins, being handled last; down wins over up in the same way.
    if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero->SetFace2(true);
        v.X = QEL_FALL_V_X;
        a.X = 0.0f;
    }
    if (CWormBase::WasKeyReleased(GAME_KEY_UP | GAME_KEY_DOWN))
        v.Y = 0.0f;
    if (CWormBase::IsKeyHeld(GAME_KEY_UP))
        v.Y = -QEL_FALL_V_Y;
    if (CWormBase::IsKeyHeld(GAME_KEY_DOWN))
        v.Y = QEL_FALL_V_Y;
    KeepInCameraHeight(hero);
}

void CQelFallStaticFunc::UpdateAnimation(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const bool hit = hero->HasAttacker();
    // Only the first attacker's damage counts in a frame. Hits during the recovery cost no health
    // and do not restart the timer.
    if (hit && hero->m_bHurtable) {
        // A negative damage is no heal.
        hero->DecreaseHP(std::max(0, hero->GetAttackerInfo(0).damage));
        hero->m_fallRecoveryTime = 0.0f;
        hero->m_bHurtable = false;
    }

    const bool ended = hero->HasEnded();
    // The cases ask for a hit, not for m_bHurtable, so a hero back in its falling pose shows a new
    // hit even when that hit costs no health.
    switch (hero->m_curAnim) {
    case QEL_FALL_ANIM_GLIDE:
    case QEL_FALL_ANIM_FALL:
        if (hit)
            hero->SetAnimation(QEL_FALL_ANIM_HIT, QEL_FALL_HIT_LOOPS, true);
        break;
    case QEL_FALL_ANIM_RECOVER:
        if (ended)
            hero->SetAnimation(QEL_FALL_ANIM_FALL, -1, true);
        break;
    case QEL_FALL_ANIM_HIT:
        if (CWormBase::WasKeyReleased(GAME_KEY_JUMP))
            hero->SetAnimation(QEL_FALL_ANIM_GLIDE, -1, true);
        else if (ended)
            hero->SetAnimation(QEL_FALL_ANIM_RECOVER, QEL_FALL_RECOVER_LOOPS, true);
        break;
    case QEL_FALL_ANIM_RECOVER_GUN:
        if (ended)
            hero->SetAnimation(QEL_FALL_ANIM_FALL_GUN, -1, true);
        break;
    case QEL_FALL_ANIM_HIT_GUN:
        if (ended)
            hero->SetAnimation(QEL_FALL_ANIM_RECOVER_GUN, QEL_FALL_RECOVER_LOOPS, true);
        break;
    case QEL_FALL_ANIM_FALL_GUN:
        if (hit)
            hero->SetAnimation(QEL_FALL_ANIM_HIT_GUN, QEL_FALL_HIT_LOOPS, true);
        break;
    // Other animations, such as those of the whip, are left to the state that plays them.
    default:
        break;
    }
}
