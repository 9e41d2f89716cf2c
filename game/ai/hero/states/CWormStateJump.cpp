/*
 * Carries the hero through the air after a jump, a drop or a bounce. Enter picks the animation and
 * then the starting speed from HERO_FLAG_FALL, the ground flags, the keys and the previous state;
 * Update runs the flight. The jump attack shares this flight: on the way there Exit leaves the
 * flags and the carried speed alone, and TakeOffSpeed allows for them on the way back.
 */
#include "ai/hero/states/CWormStateJump.h"

#include "ai/framework/Physics.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"

namespace {

const int ANIM_STAND_JUMP = 5;
const int ANIM_FALL = 6;
const int ANIM_RUN_JUMP = 61;
const int ANIM_WALK_OFF = 62;
const int ANIM_BARE_JUMP = 82;
const int ANIM_BARE_FALL = 84;

} // namespace

bool CWormStateJump::Init()
{
    m_stateId = 2;
    m_checkFuncs = {CWormStaticFunc::IsDead,      CWormStaticFunc::IsCanStandOnVehicle,
                    CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsClimbUp,
                    CWormStaticFunc::IsCanSlide,  CWormStaticFunc::IsCanHang,
                    CWormStaticFunc::IsJumpAttack, CWormStaticFunc::IsLand,
                    CWormStaticFunc::IsBlown,     CWormStaticFunc::IsBindHurt,
                    CWormStaticFunc::IsHurt,      CWormStaticFunc::IsPutOnArmor,
                    CWormStaticFunc::IsWormSpin,  CWormStaticFunc::IsTransfer};
    return true;
}

bool CWormStateJump::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateJump::Enter(CStateMachine* machine)
{
    if (!CWormBase::GetKeyboard())
        return;
    CWorm* hero = CWorm::CastPointer(machine);
    const int anim = TakeOffAnimation(machine, hero, CWormBase::IsKeyHeld(GAME_KEY_LEFT), CWormBase::IsKeyHeld(GAME_KEY_RIGHT));
    hero->SetAnimation(anim, 1, true);
    TakeOffSpeed(machine, hero);
}

int CWormStateJump::TakeOffAnimation(CStateMachine* machine, CWorm* hero, bool left, bool right)
{
    // A fall has no take-off of its own, so it is settled first. Exactly one direction key gives
    // the walk-off animation; none or both give the plain fall.
    if (hero->IsFlagSet(HERO_FLAG_FALL)) {
        if (hero->m_bBare)
            return ANIM_BARE_FALL;
        return left != right ? ANIM_WALK_OFF : ANIM_FALL;
    }
    if (CWormStaticFunc::IsOnSuperJump(machine))
        return hero->m_bBare ? ANIM_BARE_FALL : ANIM_FALL;
    if (hero->m_bBare)
        return ANIM_BARE_JUMP;
    // A bounce off a tyre is no running jump, whatever the keys.
    if ((left || right) && !(hero->m_groundFlags & PHY_BOX_TYPE_TYRE)) {
        hero->SetFlag(HERO_FLAG_RUN_JUMP);
        return ANIM_RUN_JUMP;
    }
    return ANIM_STAND_JUMP;
}

void CWormStateJump::TakeOffSpeed(CStateMachine* machine, CWorm* hero)
{
    const CState* previous = machine->GetPreviousState();
    const bool falling = hero->IsFlagSet(HERO_FLAG_FALL);
    float vx = hero->GetV().X;
    float vy = hero->GetV().Y;
    if (!CWormStaticFunc::IsNormalStateInTheAir(previous, hero))
        hero->m_bJumpKeyHeld = false;
    if (hero->m_groundFlags & PHY_BOX_TYPE_TYRE) {
        // The tyre threw the hero already; jump held throws it higher.
        if (CWormBase::IsKeyHeld(GAME_KEY_JUMP)) {
            vy += static_cast<float>(WORM_BOUNCE_SPEED_INC_Y);
            hero->m_bJumpKeyHeld = true;
        }
    } else if (!(hero->m_groundFlags & PHY_BOX_TYPE_HURT) && !falling) {
        // Reached only on ground that is neither a tyre nor hurting, and not in a fall: the jump
        // speed replaces the old vertical speed. On hurting ground the old one is kept.
        vy = static_cast<float>(hero->m_bBare ? WORM_BARE_JUMP_SPEED_Y : WORM_JUMP_SPEED_Y);
        hero->m_bJumpKeyHeld = true;
    }
    if (CWormStaticFunc::IsNormalStateOnGround(previous, hero) && hero->CanLoadFastSlideBuffer()) {
        // The speed has to be stored before JumpOnFastSlideGround, and the early return keeps the
        // branches below from setting it again.
        hero->SetV(vx, vy);
        hero->JumpOnFastSlideGround();
        return;
    }
    // Coming back from the jump attack, the adjustment may still be running, because that state's
    // Exit does not end it when this one follows; a slope therefore does not start it a second
    // time.
    if ((previous != CWormStateJumpAttack::GetSingletonPtr() && (hero->m_groundFlags & PHY_BOX_TYPE_SLIDE_DOWN))
        || CWormStaticFunc::IsNormalStateBlown(previous, hero)) {
        hero->StartJumpSpeedLinearAdjust(false);
        hero->SetV(vx, vy);
    } else if (falling) {
        hero->ResetVX();
    } else {
        hero->SetV(vx, vy);
    }
}

void CWormStateJump::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Cleared on every frame, before the flight step, so that contact with the ground left from an
    // earlier frame does not count.
    hero->m_bCanStand = false;
    hero->SetOnSlideGroundFlag(false);
    if (!CWormBase::GetKeyboard())
        return;
    hero->EnableLockToLineAfterLeaveLine();
    hero->UpdateInTheAir(true, true);
    CActorState::Update(machine);
}

// Passing to the jump attack keeps the flight: its flags, carried speed and
// the leave to hang.
void CWormStateJump::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (machine->m_nextState != CWormStateJumpAttack::GetSingletonPtr()) {
        hero->CleanAllFlag();
        hero->m_bCanHang = true;
        hero->EndJumpSpeedLinearAdjust();
    }
    hero->SetA(0.0f, static_cast<float>(WORM_G));
}
