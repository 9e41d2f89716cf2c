/*
 * Lets the hero shoot while the fan's wind keeps carrying him. Each update runs the wind step
 * first, then serves one weapon: plasma while at least one charge is left, otherwise the gun
 * through CWormStateShoot::UpdateGun, and FinishShotFrame closes the frame for both. Enter starts
 * the wind and the shot's fire effect, and Exit must end both. When the current animation is over,
 * IsBlown returns him to plain floating.
 */
#include "ai/hero/states/CWormStateBlownShoot.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Keyboard.h"

namespace {

bool IsHangingPlasmaAnim(int anim)
{
    for (int plasma : WORM_SHOOT_BIG_HANG_ANIM_ID)
        if (plasma == anim)
            return true;
    return false;
}

} // namespace

bool CWormStateBlownShoot::Init()
{
    m_stateId = 17;
    m_checkFuncs = {CWormStaticFunc::IsDead,        CWormStaticFunc::IsHurt,       CWormStaticFunc::IsClimbUp,
                    CWormStaticFunc::IsBlownToJump, CWormStateBlownShoot::IsBlown, CWormStaticFunc::IsExitLevel};
    return true;
}

bool CWormStateBlownShoot::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateBlownShoot::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->StartBlownByFan();
    hero->m_stateCounter = 0.0f;
    hero->m_shootTimer = 0;
    hero->m_weaponInfo.ClearHitList();
    hero->StartShootFire();
}

void CWormStateBlownShoot::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->UpdateBlownByFan();
    if (hero->m_shootFire)
        hero->m_shootFire->m_drawFlags = hero->IsFace2Right() ? 0 : 1;

    vuz::core::vector2df aim(0.0f, 0.0f);
    // Reports the gun only: it stays false when a plasma ball is launched.
    bool firing = false;
    if (hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] >= 1)
        FirePlasma(hero, aim);
    else
        firing = CWormStateShoot::UpdateGun(hero, aim, true);

    CWormStateShoot::FinishShotFrame(this, machine, hero, aim, firing);
}

// One ball a fresh press, aimed as when hanging.
void CWormStateBlownShoot::FirePlasma(CWorm* hero, vuz::core::vector2df& aim)
{
    // A ball's own animation must finish before the next one, while any other pose may be cut
    // short.
    const bool ready = hero->HasEnded() || !IsHangingPlasmaAnim(hero->m_curAnim);
    if (!CWormBase::WasKeyPressed(GAME_KEY_SHOOT) || CWormStateShoot::IsBigShootActive(hero) || !ready)
        return;
    // A negative direction means none is held; the shot then goes forward, flat along the facing
    // when aiming by keys, or as AutoAiming decides.
    int dir = CWormStateShoot::HeldDirection(aim.X);
    if (dir >= 0) {
        aim.Y = dir < DIR_FORWARD ? -1.0f : 1.0f;
    } else if (CWormStateShoot::AimsByKeys()) {
        dir = DIR_FORWARD;
        aim.X = hero->IsFace2Right() ? 1.0f : -1.0f;
    } else {
        dir = DIR_FORWARD;
        bool faceRight = hero->IsFace2Right();
        hero->AutoAiming(WORM_SHOOT_BIG_HANG_ANIM_ID, WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WORM_ATTACK_PLASMA, dir,
                         faceRight, aim);
        hero->SetFace2(faceRight);
    }
    // The direction picks the pose and the pose decides the muzzle, so the direction must be final
    // before the launch.
    const int anim = WORM_SHOOT_BIG_HANG_ANIM_ID[dir];
    hero->SetAnimation(anim, 1, true);
    CWormStateShoot::LaunchPlasmaBall(hero, hero->MuzzlePosition(anim, hero->m_drawFlags), aim);
    hero->m_shootDir = aim;
}

void CWormStateBlownShoot::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->EndBlownByFan();
    hero->EndShootFire();
}

CState* CWormStateBlownShoot::IsBlown(CStateMachine* machine)
{
    return CWorm::CastPointer(machine)->HasEnded() ? CWormStateBlown::GetSingletonPtr() : nullptr;
}
