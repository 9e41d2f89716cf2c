/*
 * Turns held keys and ammo into gun bursts or single plasma balls, one frame at a time. Update
 * chooses the plasma path while plasma shots are left and the gun path otherwise, and either path
 * fills in an aim, which FinishShotFrame uses to test hits before it moves the hero. What lasts
 * between frames lives on the hero: the stream's direction in m_shootDir, the burst's milliseconds
 * in m_stateCounter and the bullets already fired in m_shootTimer. Enter must zero the last two
 * together, because FireGun works out the bullets due from their difference.
 */
#include "ai/hero/states/CWormStateShoot.h"

#include "ai/framework/BulletShell.h"
#include "ai/framework/CBigShootEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateSlide.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <cmath>

// The gun's firing poses leave the next number free for their end pose: 35, straight ahead, ends
// with 36. UpdateGun relies on this when it adds 1, so a renumbered table must keep the gaps.
const int WORM_SHOOT_STAND_ANIM_ID[5] = {27, 29, 35, 31, 33};
const int WORM_SHOOT_HANG_ANIM_ID[5] = {52, 50, 48, 46, 44};
const int WORM_SHOOT_FIRE_STAND_ANIM_ID[5] = {0, 1, 4, 2, 3};
const int WORM_SHOOT_FIRE_HANG_ANIM_ID[5] = {6, 7, 10, 8, 9};
const int WORM_SHOOT_BIG_STAND_ANIM_ID[5] = {37, 38, 41, 39, 40};
const int WORM_SHOOT_BIG_HANG_ANIM_ID[5] = {60, 59, 58, 57, 56};
// Each entry is the hanging gun pose of the same direction plus one, such as 52 and 53 for up.
const int WORM_SHOOT_BACK_HANG_ANIM_ID[5] = {53, 51, 49, 47, 45};
const float WORM_SHOOT_BIG_AUTO_CHECK_RANGE = 700.0f;

namespace {

const float NEAR_ZERO = 0.01f;

bool IsIn(int anim, const int table[5])
{
    for (int i = 0; i < 5; ++i)
        if (table[i] == anim)
            return true;
    return false;
}

// Only a straight shot from the ground throws a cartridge: backwards for a
// shot ahead or up, forwards for a shot down.
void EjectShell(CWorm* hero, const vuz::core::vector2df& aim)
{
    if (hero->m_bHanging || !hero->m_bulletShells || (aim.X != 0.0f && aim.Y != 0.0f))
        return;
    // Facing right, a shot ahead passes (1, 0) and a shot straight down passes (-1, 1).
    const float facing = hero->IsFace2Right() ? 1.0f : -1.0f;
    const float dirX = aim.Y >= 1.0f ? -facing : facing;
    const vuz::core::vector2df muzzle = hero->MuzzlePosition(hero->m_curAnim, hero->m_drawFlags);
    hero->m_bulletShells->Play(muzzle.X, muzzle.Y, hero->m_pos.Z, vuz::core::vector2df(dirX, aim.Y));
}

bool IsGunAnim(int anim)
{
    return IsIn(anim, WORM_SHOOT_STAND_ANIM_ID) || IsIn(anim, WORM_SHOOT_HANG_ANIM_ID);
}

bool IsPlasmaAnim(int anim)
{
    return IsIn(anim, WORM_SHOOT_BIG_STAND_ANIM_ID) || IsIn(anim, WORM_SHOOT_BIG_HANG_ANIM_ID);
}

// Matches 28, 30, 36, 32 and 34, the standing end poses only. A hanging end pose such as 49 does
// not count, so letting go of the trigger on a hang is not reported as a finished standing burst.
bool IsStandingGunEndAnim(int anim)
{
    for (int i = 0; i < 5; ++i)
        if (anim == WORM_SHOOT_STAND_ANIM_ID[i] + 1)
            return true;
    return false;
}

// Null when the hero has no effect manager or the manager has no such effect, so callers test the
// result before using it.
CBigShootEffect* BigShoot(CWorm* hero)
{
    CEffect* effect = hero->m_effects ? hero->m_effects->GetEffect(CEffect::TQ_EFFECT_BIG_SHOOT) : nullptr;
    return static_cast<CBigShootEffect*>(effect);
}

} // namespace

bool CWormStateShoot::IsBigShootActive(CWorm* hero)
{
    const CBigShootEffect* shot = BigShoot(hero);
    return shot && !shot->HasEnded();
}

// Without a current level the difficulty counts as 0, which leaves automatic aiming possible.
bool CWormStateShoot::AimsByKeys()
{
    IActorLevel* level = IActorLevel::Current();
    const int difficulty = level ? level->GetDifficulty() : 0;
    return difficulty != 0 || CWormBase::IsKeyHeld(GAME_KEY_LEFT | GAME_KEY_RIGHT | GAME_KEY_UP | GAME_KEY_DOWN);
}

// Up wins over down and left over right. The caller must pass aimX as 0, since any other value is
// read as a diagonal, and it stays untouched when -1 is returned. Up with right gives 1 and aimX
// 1; down with left gives 3 and aimX -1.
int CWormStateShoot::HeldDirection(float& aimX)
{
    const bool up = CWormBase::IsKeyHeld(GAME_KEY_UP);
    const bool down = !up && CWormBase::IsKeyHeld(GAME_KEY_DOWN);
    if (!up && !down)
        return -1;
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT))
        aimX = -1.0f;
    else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
        aimX = 1.0f;
    const bool diagonal = aimX != 0.0f;
    if (up)
        return diagonal ? DIR_UP_FORWARD : DIR_UP;
    return diagonal ? DIR_DOWN_FORWARD : DIR_DOWN;
}

bool CWormStateShoot::Init()
{
    m_stateId = 9;
    m_checkFuncs = {CWormStaticFunc::IsDead,           CWormStaticFunc::IsBindHurt,
                    CWormStaticFunc::IsHurt,           CWormStaticFunc::IsFallWhenHand,
                    CWormStaticFunc::IsCanStillHang,   CWormStaticFunc::IsJump,
                    CWormStateShoot::IsWaitOrSlide,    CWormStaticFunc::IsFall,
                    CWormStateShoot::IsBlown,          CWormStaticFunc::IsCaptureByWoffel,
                    CWormStaticFunc::IsExitLevel,      CWormStaticFunc::IsWormSpin};
    return true;
}

bool CWormStateShoot::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateShoot::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_stateCounter = 0.0f;
    hero->m_shootTimer = 0;
    // On slide-down ground the hero keeps his speed. Elsewhere he stops dead, except that a
    // roller's vertical speed is kept so that he goes on moving with it.
    if (!(hero->m_groundFlags & PHY_BOX_TYPE_SLIDE_DOWN)) {
        hero->SetV(0.0f, (hero->m_groundFlags & PHY_BOX_TYPE_ROLLER) ? hero->GetV().Y : 0.0f);
    }
    hero->StartShootFire();
    hero->m_weaponInfo.ClearHitList();
}

void CWormStateShoot::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Without a keyboard the whole frame is skipped, movement included.
    if (!CWormBase::GetKeyboard())
        return;
    UpdateGroundPrelude(hero, false, false);
    // A fast slide keeps its own speed. Otherwise slide ground moves the hero with neither
    // direction passed on, so left and right only turn him while he shoots, and moving ground is
    // left to carry him.
    if (!hero->m_bFastSlide) {
        if (hero->IsOnSlideGround()) {
            hero->UpdateOnSlideGround(false, false, static_cast<float>(FrameIntervalTime()) / 1000.0f, false);
        } else if (!(hero->m_groundFlags & PHY_BOX_TYPE_MOVING) && hero->IsCanStand()) {
            hero->SetV(0.0f, (hero->m_groundFlags & PHY_BOX_TYPE_ROLLER) ? hero->GetV().Y : 0.0f);
        }
    }

    // Facing is settled before the aim, because a shot straight ahead takes its x from it.
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT))
        hero->SetFace2(false);
    else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
        hero->SetFace2(true);
    if (hero->m_shootFire)
        hero->m_shootFire->m_drawFlags = hero->IsFace2Right() ? 0 : 1;

    vuz::core::vector2df aim(0.0f, 0.0f);
    bool firing = false;
    if (hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] <= 0)
        firing = UpdateGun(hero, aim, hero->m_bHanging);
    else
        UpdatePlasma(machine, hero, aim);
    // An idle gun leaves aim at (0, 0), so the stored direction is wiped and the next burst starts
    // straight at its target instead of swinging round from the old one.
    if (!firing)
        hero->m_shootDir = aim;

    // Hanging from a wheel, the hero is put back on its position every frame, and the horizontal
    // part of his aim pushes it. The push is 0 on frames without a shot.
    if (hero->m_bHanging && hero->m_boundActor && hero->m_boundActor->GetType() == TQ_MESSAGE_TAG_WHEEL) {
        hero->HandInPosition(hero->m_boundActor->m_pos.X, hero->m_boundActor->m_pos.Y);
        hero->PushPulley(aim.X);
    }

    FinishShotFrame(this, machine, hero, aim, firing, true);
}

void CWormStateShoot::FinishShotFrame(CWormState* state, CStateMachine* machine, CWorm* hero,
                                      const vuz::core::vector2df& aim, bool firing, bool ejectShells)
{
    // A live plasma ball comes first and is tested on each frame until its effect ends, even when
    // the last shot is spent; the gun fires nothing meanwhile.
    if (IsBigShootActive(hero)) {
        hero->m_shootDir = aim;
        hero->AttackTravel(state, 1, WORM_ATTACK_PLASMA);
    } else if (firing) {
        FireGun(state, hero, aim);
        if (ejectShells)
            EjectShell(hero, aim);
    }

    // The base update is named explicitly. A virtual call would enter the shooting state's own
    // Update, which leads back here without end. The flash is placed afterwards so that it sits at
    // the hero's new position.
    state->CActorState::Update(machine);
    if (hero->m_shootFire)
        hero->m_shootFire->m_pos = vuz::core::vector3df(hero->m_pos.X, hero->m_pos.Y, 0.0f);
}

void CWormStateShoot::LaunchPlasmaBall(CWorm* hero, const vuz::core::vector2df& from, const vuz::core::vector2df& aim)
{
    if (CBigShootEffect* shot = BigShoot(hero))
        shot->Play(from.X, from.Y, hero->m_pos.Z, aim.X, aim.Y);
    CWeaponInfo& weapons = hero->m_weaponInfo;
    // Spending the last ball makes the next frame take the gun path while shoot is probably still
    // held. The flag makes UpdateGun return false, so the same press does not run on into a burst.
    if (--weapons.m_ammo[WORM_ATTACK_PLASMA] <= 0) {
        weapons.m_ammo[WORM_ATTACK_PLASMA] = 0;
        weapons.m_bShootFlag2 = true;
    }
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/PLASMAGUN", 0, true);
}

bool CWormStateShoot::UpdateGun(CWorm* hero, vuz::core::vector2df& aim, bool hanging)
{
    CWeaponInfo& weapons = hero->m_weaponInfo;
    // The press that found the plasma spent is swallowed.
    if (weapons.m_bShootFlag2)
        return false;
    const bool released = CWormBase::WasKeyReleased(GAME_KEY_SHOOT) || !CWormBase::IsKeyHeld(GAME_KEY_SHOOT);
    // The burst ends when the key is up with no plasma ball in flight, or when the gun is empty.
    // The end pose is not in the gun tables, so it is started once and not restarted on the
    // following frames.
    if ((released && !IsBigShootActive(hero)) || weapons.m_ammo[WORM_ATTACK_SHOOT] <= 0) {
        if (IsGunAnim(hero->m_curAnim))
            hero->SetAnimation(hero->m_curAnim + 1, 1, true);
        hero->EndShootFire();
        return false;
    }
    // Reached with the key up only while a plasma ball is still live: the pose is then left as it
    // is.
    if (!CWormBase::IsKeyHeld(GAME_KEY_SHOOT))
        return false;

    const int* bodies = hanging ? WORM_SHOOT_HANG_ANIM_ID : WORM_SHOOT_STAND_ANIM_ID;
    const int* flashes = hanging ? WORM_SHOOT_FIRE_HANG_ANIM_ID : WORM_SHOOT_FIRE_STAND_ANIM_ID;
    int dir = HeldDirection(aim.X);
    if (dir >= 0) {
        // Y grows downwards, so directions 0 and 1 aim at -1 and directions 3 and 4 at 1.
        // HeldDirection does not return 2, which is why the forward case is handled separately.
        aim.Y = dir <= DIR_UP_FORWARD ? -1.0f : 1.0f;
    } else if (AimsByKeys()) {
        dir = DIR_FORWARD;
        aim.X = hero->IsFace2Right() ? 1.0f : -1.0f;
    } else {
        bool faceRight = hero->IsFace2Right();
        dir = DIR_FORWARD;
        hero->AutoAiming(bodies, static_cast<float>(WEAPON_SHOOT_W), WORM_ATTACK_SHOOT, dir, faceRight, aim);
        hero->SetFace2(faceRight);
        // Storing the found aim at once makes FireGun see no turn, so automatic fire snaps to its
        // target without the swing.
        hero->m_shootDir = aim;
    }
    hero->SetAnimation(bodies[dir], -1, true);
    if (hero->m_shootFire)
        hero->m_shootFire->SetAnimation(flashes[dir], -1, true);
    hero->StartShootFire();
    return true;
}

void CWormStateShoot::UpdatePlasma(CStateMachine* machine, CWorm* hero, vuz::core::vector2df& aim)
{
    // A new ball needs a fresh press, no ball in flight and the last plasma pose played out.
    // Holding the key does not repeat the shot.
    const bool ready = hero->HasEnded() || !IsPlasmaAnim(hero->m_curAnim);
    if (CWormBase::WasKeyPressed(GAME_KEY_SHOOT) && !IsBigShootActive(hero) && ready) {
        const bool afterHang = machine->GetPreviousState() == CWormStateHang::GetSingletonPtr();
        const int* keyed = afterHang ? WORM_SHOOT_BIG_HANG_ANIM_ID : WORM_SHOOT_BIG_STAND_ANIM_ID;
        int dir = HeldDirection(aim.X);
        int anim = 0;
        if (dir >= 0) {
            aim.Y = dir <= DIR_UP_FORWARD ? -1.0f : 1.0f;
            anim = keyed[dir];
        } else if (AimsByKeys()) {
            aim.X = hero->IsFace2Right() ? 1.0f : -1.0f;
            anim = keyed[DIR_FORWARD];
        } else {
            const int* table = hero->m_bHanging ? WORM_SHOOT_BIG_HANG_ANIM_ID : WORM_SHOOT_BIG_STAND_ANIM_ID;
            bool faceRight = hero->IsFace2Right();
            dir = DIR_FORWARD;
            hero->AutoAiming(table, WORM_SHOOT_BIG_AUTO_CHECK_RANGE, WORM_ATTACK_PLASMA, dir, faceRight, aim);
            hero->SetFace2(faceRight);
            anim = table[dir];
        }
        hero->SetAnimation(anim, 1, true);
        // The muzzle is taken for the pose just chosen, so the ball leaves from the new direction
        // of the barrel.
        LaunchPlasmaBall(hero, hero->MuzzlePosition(anim, hero->m_drawFlags), aim);
    }
    // Enter starts the muzzle flash whichever weapon is in use; the plasma path puts it out on
    // every frame.
    hero->EndShootFire();
}

void CWormStateShoot::FireGun(CWormState* state, CWorm* hero, const vuz::core::vector2df& aim)
{
    // A turn of the aim swings the stream over a few frames.
    vuz::core::vector2df& dir = hero->m_shootDir;
    // The aim is taken over directly when there is no earlier direction, when nothing changed, or
    // when both are level. The last case covers turning from left to right, where the two would
    // cancel out to a zero vector.
    if ((std::fabs(dir.X) <= NEAR_ZERO && std::fabs(dir.Y) <= NEAR_ZERO) || (dir.X == aim.X && dir.Y == aim.Y)
        || (std::fabs(dir.Y) <= NEAR_ZERO && std::fabs(aim.Y) <= NEAR_ZERO)) {
        dir = aim;
    } else {
        // Adding the unit aim and normalising closes part of the angle each frame. From (1, 0) to
        // (0, -1) the first frame gives about (0.71, -0.71) and the next about (0.38, -0.92). The
        // length test avoids dividing by zero when up meets down.
        vuz::core::vector2df sum(dir.X + aim.X, dir.Y + aim.Y);
        const float length = std::sqrt(sum.X * sum.X + sum.Y * sum.Y);
        if (length > 0.0f)
            sum = vuz::core::vector2df(sum.X / length, sum.Y / length);
        dir = sum;
    }

    hero->m_stateCounter += static_cast<float>(FrameIntervalTime());
    const int interval = WORM_SHOOT_INTERVAL > 0 ? WORM_SHOOT_INTERVAL : 1;
    // Bullets due are the whole intervals since Enter less those already fired, so a remainder
    // carries over to later frames. If the interval were 100 ms, 250 ms with one bullet fired
    // would give 2 - 1 = 1. The result is then capped by the ammo.
    int bullets = static_cast<int>(hero->m_stateCounter / static_cast<float>(interval)) - hero->m_shootTimer;
    if (bullets > hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT])
        bullets = hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT];
    if (bullets <= 0)
        return;
    hero->AttackTravel(state, bullets, WORM_ATTACK_SHOOT);
    hero->m_shootTimer += bullets;
    hero->m_weaponInfo.UpdateShootCount(bullets);
    // The cooldown spaces out only the sound; bullets are fired whatever its value.
    if (gun1CoolDown == 0) {
        gun1CoolDown = 3;
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/GUN1", 0, true);
    }
}

void CWormStateShoot::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // The next state must already be set when this runs. The hold is let go unless the hero goes
    // on to hang or is hurt, and a fast slide survives only into a normal ground state.
    if (hero->m_bHanging && machine->m_nextState != CWormStateHang::GetSingletonPtr()
        && machine->m_nextState != CWormStateHurt::GetSingletonPtr())
        hero->StopHand();
    if (!CWormStaticFunc::IsNormalStateOnGround(machine->m_nextState, hero))
        hero->EndFastSlide(false);
    hero->EndShootFire();
}

CState* CWormStateShoot::IsWaitOrSlide(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const int anim = hero->m_curAnim;
    const bool gunDone = IsStandingGunEndAnim(anim) && hero->HasEnded();
    const bool plasmaDone = IsIn(anim, WORM_SHOOT_BIG_STAND_ANIM_ID) && hero->HasEnded() && !IsBigShootActive(hero);
    // With plasma shots left, any pose outside the standing plasma table ends the state at once,
    // without waiting for the animation. Gun pose 35 is such a case.
    const bool plasmaElsewhere = hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] > 0
                                 && !IsIn(anim, WORM_SHOOT_BIG_STAND_ANIM_ID);
    if (!gunDone && !plasmaDone && !plasmaElsewhere)
        return nullptr;
    if (hero->m_groundFlags & PHY_BOX_TYPE_SLIDE)
        return CWormStateSlide::GetSingletonPtr();
    return CWormStateWait::GetSingletonPtr();
}

CState* CWormStateShoot::IsBlown(CStateMachine* machine)
{
    return CWormStaticFunc::IsBlown(machine);
}
