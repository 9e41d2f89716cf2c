/*
 * Runs the whip on the ground as a chain of clips: an opening, a lash in a direction, and a
 * return. UpdateLashes moves along the chain and uses m_bWhipAgain to join another lash to it,
 * Lash picks the direction from the keys or by automatic aim, and IsWait lets the hero go only
 * when a return has ended. Hit testing and the flash at the whip's tip are borrowed from the jump
 * attack state.
 */
#include "ai/hero/states/CWormStateWhip.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"

// Indexed by aiming direction, where 2 is the level lash. The table below gives the return clip at
// the same index, so both must be changed together.
const int WORM_WHIP_STAND_ANIM_ID[5] = {20, 22, 19, 21, 21};
const int WORM_WHIP_BACK_STAND_ANIM_ID[5] = {16, 15, 15, 17, 17};
const float WORM_WHIP_AUTO_CHECK_RANGE = 400.0f;

namespace {

const int ANIM_LASH_STANDING = 12;
const int ANIM_LASH_SQUATTING = 13;
const int ANIM_RETURN_LEVEL = 15;
const int ANIM_RETURN_UP = 16;
const int ANIM_RETURN_DOWN = 17;
const int ANIM_LASH_LEVEL = 19;
const int ANIM_LASH_UP = 20;
const int ANIM_LASH_DOWN = 21;
const int ANIM_LASH_UP_FORWARD = 22;

bool IsReturn(int anim)
{
    return anim == ANIM_RETURN_LEVEL || anim == ANIM_RETURN_UP || anim == ANIM_RETURN_DOWN;
}

// 19 and 22 return by 15, 20 by 16, 21 by 17.
int ReturnOf(int lash)
{
    // The first match is enough even for 21, which is listed twice, since both entries return by
    // 17.
    for (int i = 0; i < 5; ++i)
        if (WORM_WHIP_STAND_ANIM_ID[i] == lash)
            return WORM_WHIP_BACK_STAND_ANIM_ID[i];
    return ANIM_RETURN_LEVEL;
}

} // namespace

bool CWormStateWhip::Init()
{
    m_stateId = 8;
    m_checkFuncs = {CWormStaticFunc::IsDead,   CWormStaticFunc::IsBindHurt,        CWormStaticFunc::IsHurt,
                    CWormStaticFunc::IsJump,   CWormStateWhip::IsWait,             CWormStaticFunc::IsSwing,
                    CWormStaticFunc::IsFall,   CWormStaticFunc::IsBlown,           CWormStaticFunc::IsCaptureByWoffel,
                    CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    return true;
}

bool CWormStateWhip::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateWhip::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Without a keyboard no lash is started.
    if (!CWormBase::GetKeyboard())
        return;
    // The previous state matters only for the opening clip; the lash that follows is chosen from
    // the keys.
    const bool squatting = machine->GetPreviousState() == CWormStateSquat::GetSingletonPtr();
    hero->SetAnimation(squatting ? ANIM_LASH_SQUATTING : ANIM_LASH_STANDING, 1, true);
    hero->m_weaponInfo.ClearHitList();
    hero->m_bWhipAgain = false;
    // Only the sideways movement stops; vertical speed is kept.
    hero->SetV(0.0f, hero->GetV().Y);
}

void CWormStateWhip::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    UpdateGroundPrelude(hero, false, false);
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT))
        hero->SetFace2(false);
    if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
        hero->SetFace2(true);
    UpdateLashes(hero);
    CActorState::Update(machine);
    // Runs after UpdateLashes and the base update, so the attack works with the clip chosen in
    // this frame.
    hero->AttackTravel(this, 1, WORM_ATTACK_WHIP);
    // The same crack of the whip's tip as in the air, bar the air's own frame.
    CWormStateJumpAttack::PlayWhipFlash(hero, false);
}

// What a whip press does depends on the clip. During the opening it is thrown away, so the press
// that began the state cannot queue a second lash. During a lash it is kept until the clip ends,
// and during a return it starts a new lash at once. For example, a press during clip 20 leads
// straight to the next lash; with no press 20 is followed by 16, which a late press can still cut
// short.
void CWormStateWhip::UpdateLashes(CWorm* hero)
{
    hero->m_bWhipAgain = hero->m_bWhipAgain || CWormBase::WasKeyPressed(GAME_KEY_WHIP);
    const bool queued = hero->m_bWhipAgain;
    const int anim = hero->m_curAnim;
    if (anim == ANIM_LASH_STANDING || anim == ANIM_LASH_SQUATTING) {
        hero->m_bWhipAgain = false;
        if (hero->HasEnded())
            Lash(hero);
    } else if (IsReturn(anim)) {
        if (queued) {
            hero->m_bWhipAgain = false;
            Lash(hero);
        }
    } else if (hero->HasEnded()) {
        if (hero->m_bWhipAgain) {
            hero->m_bWhipAgain = false;
            // A queued lash skips the return clip altogether.
            Lash(hero);
        } else if (anim >= ANIM_LASH_LEVEL && anim <= ANIM_LASH_UP_FORWARD) {
            hero->SetAnimation(ReturnOf(anim), 1, true);
        }
    }
}

// Up is tested before down, and either one rules out automatic aim. Up gives 20, or 22 with left
// or right held as well; down gives 21. With neither held the lash is level unless the aim below
// chooses otherwise.
void CWormStateWhip::Lash(CWorm* hero)
{
    // Each lash begins with an empty hit list, so hits recorded by the one before do not carry
    // over.
    hero->m_weaponInfo.ClearHitList();
    int anim = ANIM_LASH_LEVEL;
    if (CWormBase::IsKeyHeld(GAME_KEY_UP)) {
        anim = CWormBase::IsKeyHeld(GAME_KEY_LEFT | GAME_KEY_RIGHT) ? ANIM_LASH_UP_FORWARD : ANIM_LASH_UP;
    } else if (CWormBase::IsKeyHeld(GAME_KEY_DOWN)) {
        anim = ANIM_LASH_DOWN;
    } else {
        IActorLevel* level = IActorLevel::Current();
        // No current level counts as difficulty 0, the one at which aiming is automatic. Holding
        // left or right keeps the lash level even there.
        const int difficulty = level ? level->GetDifficulty() : 0;
        if (difficulty == 0 && !CWormBase::IsKeyHeld(GAME_KEY_LEFT | GAME_KEY_RIGHT)) {
            // The starting value is the level lash: if the aim leaves it at 2, clip 19 plays.
            // Whatever the aim writes is used as an index and has to stay within 0 to 4.
            int dir = 2;
            bool faceRight = hero->IsFace2Right();
            vuz::core::vector2df aim;
            hero->AutoAiming(WORM_WHIP_STAND_ANIM_ID, WORM_WHIP_AUTO_CHECK_RANGE, WORM_ATTACK_WHIP, dir, faceRight,
                             aim);
            hero->SetFace2(faceRight);
            anim = WORM_WHIP_STAND_ANIM_ID[dir];
        }
    }
    hero->SetAnimation(anim, 1, true);
    hero->playSound("SFX/WHIP2", false, false, false, 0);
}

void CWormStateWhip::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bWhipAgain = false;
    if (!CWormStaticFunc::IsNormalStateOnGround(machine->m_nextState, hero))
        hero->EndFastSlide(false);
}

// The jump attack's result is returned unchanged; this method only adds sparks when the target hit
// is a snowman. A missing level, effect manager or effect just means no sparks.
int CWormStateWhip::CheckAttacked(CActor* hero, CAttackable* target, int, int)
{
    const int hit = CWormStateJumpAttack::GetSingletonPtr()->CheckAttacked(hero, target);
    CActor* actor = dynamic_cast<CActor*>(target);
    if (!hit || !actor || actor->GetType() != TQ_MESSAGE_TAG_SNOWMAN)
        return hit;
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* sparks = effects ? effects->GetEffect(CEffect::TQ_EFFECT_SNOWMAN_WHIP) : nullptr;
    if (sparks) {
        const vuz::core::rect<int> box = hero->GetActorColBoxInWorld();
        // The sparks appear half the hero's height above the snowman's position: a box from 100 to
        // 180 gives 40.
        const int halfHeight = (box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 2;
        sparks->Play(actor->m_pos.X, actor->m_pos.Y - static_cast<float>(halfHeight), hero->m_pos.Z, 0);
    }
    return hit;
}

// The end of a lash is no reason to leave, as UpdateLashes follows it with a return or another
// lash. The vehicle state asks this too, to learn when a whip in the cage is over.
CState* CWormStateWhip::IsWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    return IsReturn(hero->m_curAnim) && hero->HasEnded() ? CWormStateWait::GetSingletonPtr() : nullptr;
}
