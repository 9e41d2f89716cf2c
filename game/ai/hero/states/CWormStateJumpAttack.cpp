/*
 * Runs the whip while the hero is in the air. Each frame Update moves the hero, lets UpdateLashes
 * decide whether a new lash starts, searches for targets and shows the crack at the whip's tip.
 * The animation in m_curAnim doubles as the stage of the lash, m_bWhipAgain holds one press for
 * later, and the weapon's hit list keeps a lash from hitting a target twice. IsFall hands the
 * flight back to the jump state, and for that passage Exit leaves the fall flag and the carried
 * speed in place.
 */
#include "ai/hero/states/CWormStateJumpAttack.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateBlownWhip.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateSwing.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/draw2d/ASprite.h"
#include "common/input/Keyboard.h"

namespace {

// The sprite frames on which the whip's tip cracks.
const int WHIP_FLASH_FRAMES[] = {118, 139, 107, 127};
const int WHIP_FLASH_AIR_FRAME = 147;

bool IsWhipFlashFrame(int frame, bool inTheAir)
{
    if (inTheAir && frame == WHIP_FLASH_AIR_FRAME)
        return true;
    for (int flash : WHIP_FLASH_FRAMES)
        if (frame == flash)
            return true;
    return false;
}

} // namespace

bool CWormStateJumpAttack::Init()
{
    m_stateId = 4;
    m_checkFuncs = {CWormStaticFunc::IsDead,       CWormStaticFunc::IsCanStandOnVehicle,
                    CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsClimbUp,
                    CWormStaticFunc::IsSwing,      CWormStaticFunc::IsCanHang,
                    CWormStateJumpAttack::IsFall,  CWormStaticFunc::IsLand,
                    CWormStateJumpAttack::IsBlown, CWormStaticFunc::IsHurt,
                    CWormStaticFunc::IsTransfer};
    return true;
}

bool CWormStateJumpAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateJumpAttack::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const CState* previous = machine->GetPreviousState();
    if (!CWormStaticFunc::IsNormalStateInTheAir(previous, hero))
        hero->m_bJumpKeyHeld = false;
    if (previous == CWormStateBlownWhip::GetSingletonPtr()) {
        // The lash begun in the wind goes on.
        hero->StartJumpSpeedLinearAdjust(false);
    } else {
        // A whip pressed during the swing's leap still counts.
        if (previous != CWormStateSwing::GetSingletonPtr())
            hero->m_bWhipAgain = false;
        // In a fall the hero starts with the whip ready and waits for a press; otherwise the first
        // lash begins at once.
        hero->SetAnimation(hero->IsFlagSet(HERO_FLAG_FALL) ? ANIM_WHIP_READY : ANIM_FIRST_LASH, 1, true);
    }
    hero->m_weaponInfo.ClearHitList();
}

void CWormStateJumpAttack::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->EnableLockToLineAfterLeaveLine();
    hero->UpdateInTheAir(true, false);
    // This comes before AttackTravel because a new lash clears the hit list, and the targets met
    // in this frame must be counted against the fresh one.
    UpdateLashes(hero);
    CActorState::Update(machine);
    hero->AttackTravel(this, 1, WORM_ATTACK_WHIP);
    PlayWhipFlash(hero, true);
}

bool CWormStateJumpAttack::UpdateLashes(CWorm* hero)
{
    hero->m_bWhipAgain = hero->m_bWhipAgain || CWormBase::WasKeyPressed(GAME_KEY_WHIP);
    const bool queued = hero->m_bWhipAgain;
    bool lashed = false;
    switch (hero->m_curAnim) {
    case ANIM_FIRST_LASH:
        // Presses during the first lash are dropped, since its end starts the next lash anyway.
        hero->m_bWhipAgain = false;
        lashed = hero->HasEnded();
        break;
    case ANIM_WHIP_READY:
        if (queued) {
            hero->m_bWhipAgain = false;
            lashed = true;
        }
        break;
    default:
        if (hero->HasEnded()) {
            if (hero->m_bWhipAgain) {
                hero->m_bWhipAgain = false;
                lashed = true;
            } else {
                hero->SetAnimation(ANIM_WHIP_READY, 1, true);
            }
        }
        break;
    }
    // A press queued during a lash starts the next one when it ends.
    if (!lashed && hero->m_bWhipAgain && !(hero->m_curAnim == ANIM_LASH && !hero->HasEnded())) {
        // Reached only from the default case with an unfinished animation other than ANIM_LASH,
        // which is cut short by a new lash; an unfinished ANIM_LASH keeps the press queued.
        hero->m_bWhipAgain = false;
        lashed = true;
    }
    if (lashed)
        Lash(hero);
    if (hero->m_curAnim == ANIM_LASH && hero->HasEnded())
        hero->SetAnimation(ANIM_WHIP_READY, 1, true);
    return lashed;
}

void CWormStateJumpAttack::Lash(CWorm* hero)
{
    // Emptied for each lash, so a target hit by the last one can be hit again.
    hero->m_weaponInfo.ClearHitList();
    hero->SetAnimation(ANIM_LASH, 1, true);
    hero->playSound("SFX/WHIP2", false, false, false, 0);
}

void CWormStateJumpAttack::PlayWhipFlash(CWorm* hero, bool inTheAir)
{
    if (!hero->m_pSprite || hero->m_curAnim < 0 || !hero->HasAttackBox())
        return;
    if (!IsWhipFlashFrame(hero->m_pSprite->GetFrameFromAFrame(hero->m_curAnim, hero->m_curAFrame), inTheAir))
        return;
    CEffect* flash = hero->m_effects ? hero->m_effects->GetEffect(CEffect::TQ_EFFECT_WHIP) : nullptr;
    if (!flash)
        return;
    const vuz::core::rect<int> box = hero->GetAttackBoxInWorld();
    // The flash sits in the middle of the attack box, in whole units: edges at 10 and 25 give 17.
    flash->Play(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2), hero->m_pos.Z, 0);
}

void CWormStateJumpAttack::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bWhipAgain = false;
    // On the way to the jump state the fall flag must survive, because it tells TakeOffSpeed to
    // give no new jump impulse.
    if (machine->m_nextState != CWormStateJump::GetSingletonPtr()) {
        hero->CleanFlag(HERO_FLAG_FALL);
        hero->m_bCanHang = true;
        hero->EndJumpSpeedLinearAdjust();
    }
    hero->SetA(0.0f, static_cast<float>(WORM_G));
}

int CWormStateJumpAttack::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
    return CheckAttacked(hero, target);
}

int CWormStateJumpAttack::CheckAttacked(CActor* hero, CAttackable* target)
{
    CWorm* worm = dynamic_cast<CWorm*>(hero);
    // The reach test comes before the hit list, so a target the whip misses is not marked and can
    // still be hit later in the same lash.
    if (!worm || !target || !CWeaponInfo::CheckAttackedWhip(worm, target))
        return 0;
    if (!worm->m_weaponInfo.AddToHitList(target, target->GetWorldPos()))
        return 0;
    target->AddAttacker(hero, CWeaponInfo::GetDamage(WORM_ATTACK_WHIP, target), WORM_ATTACK_WHIP);
    return 1;
}

CState* CWormStateJumpAttack::IsFall(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    // On a falling level the end of whichever animation is running is enough to leave; elsewhere
    // the whip-ready animation has to run out, which gives the player its length to press again.
    if (hero->HasEnded() && level && level->GetLevelType() == LEVEL_TYPE_FALLING)
        return CQelFallStateFly::GetSingletonPtr();
    if (!hero->m_bCanStand && hero->m_curAnim == ANIM_WHIP_READY && hero->HasEnded()) {
        hero->SetFlag(HERO_FLAG_FALL);
        return CWormStateJump::GetSingletonPtr();
    }
    return nullptr;
}

CState* CWormStateJumpAttack::IsBlown(CStateMachine* machine)
{
    return CWormStaticFunc::IsOnBlownArea(machine) ? CWormStateBlownWhip::GetSingletonPtr() : nullptr;
}
