/*
 * Lets the falling hero shoot while the shared fall code goes on steering it and showing its hits.
 * That code runs first in a frame; then the plasma path or the gun path sets the aim, and
 * FinishShotFrame gets the aim and whether the gun fires. Both paths swap the hero's current
 * animation between forms with and without the gun, and IsFall waits for such a form to run out
 * before going back to flying.
 */
#include "ai/hero/states/CQelFallStateShoot.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CQelFallStaticFunc.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/ASprite.h"
#include "common/input/Keyboard.h"

const int WORM_SHOOT_FLOAT_ANIM_ID[5] = {99, 99, 99, 99, 99};

namespace {

const int MUZZLE_GUN_ANIM = 11;

// The same moment of the fall with the gun out.
int ShootingForm(int anim)
{
    switch (anim) {
    case QEL_FALL_ANIM_HIT: return QEL_FALL_ANIM_HIT_GUN;
    case QEL_FALL_ANIM_FALL: return QEL_FALL_ANIM_FALL_GUN;
    case QEL_FALL_ANIM_RECOVER: return QEL_FALL_ANIM_RECOVER_GUN;
    default: return anim;
    }
}

int UnarmedForm(int anim)
{
    switch (anim) {
    case QEL_FALL_ANIM_HIT_GUN: return QEL_FALL_ANIM_HIT;
    case QEL_FALL_ANIM_FALL_GUN: return QEL_FALL_ANIM_FALL;
    case QEL_FALL_ANIM_RECOVER_GUN: return QEL_FALL_ANIM_RECOVER;
    default: return anim;
    }
}

// Plays the form once from its start, unless the animation keeps its form.
void TakeForm(CWorm* hero, int form)
{
    // A released key asks for the same form frame after frame; setting it anew each time would
    // start it over, and its single pass would never end.
    if (form != hero->m_curAnim)
        hero->SetAnimation(form, 1, true);
}

// The hit and the recovery go on with the gun out where they had got to.
void DrawGunKeepingTime(CWorm* hero, int anim, int loops)
{
    // Read before SetAnimation, which starts the new animation from its beginning.
    const float reached = hero->m_animTime;
    hero->SetAnimation(anim, loops, true);
    hero->SetAnimationTime(reached);
}

// The first module of the frame shown: where the ball leaves the hero.
vuz::core::vector2df FirstModuleOfCurrentFrame(CWorm* hero)
{
    int x = static_cast<int>(hero->m_pos.X);
    int y = static_cast<int>(hero->m_pos.Y);
    // With no sprite, or an animation number the sprite does not have, the ball starts from the
    // hero's position cut to whole numbers: an X of 120.9 gives 120.
    if (hero->m_pSprite && hero->m_curAnim >= 0 && hero->m_curAnim < hero->m_pSprite->GetNumberOfAnims())
        hero->m_pSprite->GetModulePosInAFrame(x, y, hero->m_curAnim, hero->m_curAFrame, 0, x, y, hero->m_drawFlags,
                                              hero->GetRenderFX());
    return vuz::core::vector2df(static_cast<float>(x), static_cast<float>(y));
}

} // namespace

bool CQelFallStateShoot::Init()
{
    m_checkFuncs = {CWormStaticFunc::IsDead, CQelFallStateShoot::IsFall};
    return true;
}

bool CQelFallStateShoot::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQelFallStateShoot::Enter(CStateMachine* machine)
{
    // No pose is set here: the hero keeps the one it fell in, and Update picks the form for it.
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_stateCounter = 0.0f;
    hero->m_shootTimer = 0;
    hero->StartShootFire();
    hero->m_weaponInfo.ClearHitList();
}

void CQelFallStateShoot::Exit(CStateMachine* machine)
{
    CWorm::CastPointer(machine)->EndShootFire();
}

void CQelFallStateShoot::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    CQelFallStaticFunc::UpdatePosition(machine);
    CQelFallStaticFunc::UpdateAnimation(machine);
    if (hero->m_shootFire)
        hero->m_shootFire->m_drawFlags = hero->IsFace2Right() ? 0 : 1;

    vuz::core::vector2df aim(0.0f, 0.0f);
    bool firing = false;
    // Plasma goes before the gun. With no ball left and m_bShootFlag2 set neither runs, and the
    // frame is finished with a zero aim and no firing.
    if (hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] > 0)
        UpdatePlasma(hero, aim);
    else if (!hero->m_weaponInfo.m_bShootFlag2)
        firing = UpdateGun(hero, aim);

    CWormStateShoot::FinishShotFrame(this, machine, hero, aim, firing);
}

void CQelFallStateShoot::UpdatePlasma(CWorm* hero, vuz::core::vector2df& aim)
{
    if (CWormBase::WasKeyPressed(GAME_KEY_SHOOT) && !CWormStateShoot::IsBigShootActive(hero)) {
        // Pose and facing are settled before the launch, as the ball's starting point is read from
        // the frame then shown.
        TakeForm(hero, ShootingForm(hero->m_curAnim));
        aim = Aim(hero, WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WORM_ATTACK_PLASMA);
        CWormStateShoot::LaunchPlasmaBall(hero, FirstModuleOfCurrentFrame(hero), aim);
    }
    hero->EndShootFire();
}

bool CQelFallStateShoot::UpdateGun(CWorm* hero, vuz::core::vector2df& aim)
{
    const bool letGo = CWormBase::WasKeyReleased(GAME_KEY_SHOOT) || !CWormBase::IsKeyHeld(GAME_KEY_SHOOT);
    // If the key is let go while a big shot is active, the gun pose stays and only the fire goes
    // out, further down. Running out of rounds puts the gun away even with the key held.
    if ((letGo && !CWormStateShoot::IsBigShootActive(hero)) || hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] <= 0) {
        TakeForm(hero, UnarmedForm(hero->m_curAnim));
        hero->EndShootFire();
        return false;
    }
    if (!CWormBase::IsKeyHeld(GAME_KEY_SHOOT)) {
        hero->EndShootFire();
        return false;
    }
    // Gun poses already showing fall to the default and play on instead of starting over.
    switch (hero->m_curAnim) {
    case QEL_FALL_ANIM_GLIDE:
    case QEL_FALL_ANIM_FALL: hero->SetAnimation(QEL_FALL_ANIM_FALL_GUN, -1, true); break;
    case QEL_FALL_ANIM_RECOVER: DrawGunKeepingTime(hero, QEL_FALL_ANIM_RECOVER_GUN, QEL_FALL_RECOVER_LOOPS); break;
    case QEL_FALL_ANIM_HIT: DrawGunKeepingTime(hero, QEL_FALL_ANIM_HIT_GUN, QEL_FALL_HIT_LOOPS); break;
    default: break;
    }
    aim = Aim(hero, static_cast<float>(WEAPON_SHOOT_W), WORM_ATTACK_SHOOT);
    if (hero->m_shootFire)
        hero->m_shootFire->SetAnimation(MUZZLE_GUN_ANIM, -1, true);
    hero->StartShootFire();
    return true;
}

vuz::core::vector2df CQelFallStateShoot::Aim(CWorm* hero, float range, int weapon)
{
    vuz::core::vector2df aim(hero->IsFace2Right() ? 1.0f : -1.0f, 0.0f);
    IActorLevel* level = IActorLevel::Current();
    const int difficulty = level ? level->GetDifficulty() : 0;
    if (difficulty != 0 || CWormBase::IsKeyHeld(GAME_KEY_LEFT | GAME_KEY_RIGHT))
        return aim;
    int dir = DIR_FORWARD;
    bool faceRight = hero->IsFace2Right();
    vuz::core::vector2df towards = aim;
    // The last three arguments go in as straight ahead and may come back changed. If faceRight
    // comes back false, the hero is turned left, and unless dir is still DIR_FORWARD the shot goes
    // along (-1, 0).
    hero->AutoAiming(WORM_SHOOT_FLOAT_ANIM_ID, range, weapon, dir, faceRight, towards);
    hero->SetFace2(faceRight);
    // Only a target ahead is aimed at; any other is shot at straight ahead.
    if (dir != DIR_FORWARD)
        return vuz::core::vector2df(faceRight ? 1.0f : -1.0f, 0.0f);
    return towards;
}

CState* CQelFallStateShoot::IsFall(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const int anim = hero->m_curAnim;
    // A finished hit still has its recovery to come, which UpdateAnimation starts; leaving now
    // would let the flying state's Enter replace it with the plain fall.
    if (!hero->HasEnded() || anim == QEL_FALL_ANIM_HIT_GUN || anim == QEL_FALL_ANIM_HIT)
        return nullptr;
    return CQelFallStateFly::GetSingletonPtr();
}
