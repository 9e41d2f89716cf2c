/*
 * Reacts to a hit on the hero. Enter reads the first attacker record, lets React turn the
 * attacker's type and the kind of attack into a push, an animation and a sound, and then books the
 * damage. A raven's peck takes another path: its damage is kept in hurtPoint and dealt out by
 * Update as TotalTime advances, two globals that outlive a re-entry of the state. Update also
 * brakes the push. The static check functions choose the next state, and Exit gives the
 * invincibility React asked for and clears what the hit left behind.
 */
#include "ai/hero/states/CWormStateHurt.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/ICatBoss.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IPlantAttacker.h"
#include "ai/framework/LongTongueTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <cmath>

// The whole damage of the peck, not what is left of it: it stays fixed while TotalTime advances,
// and zero turns the dealing in Update off.
int hurtPoint = 0;
int TotalTime = 0;
// A raven's peck is dealt out over this many ms. The state's own constant:
// the raven's tuning global of the same name is another value.
static const float RAVEN_PECK_TIME = 3001.0f;

const int WORM_EJECT_SPEED_X = 2000;
const int WORM_EJECT_SPEED_Y = -1500;
// Turns a horizontal speed into an acceleration against it: a speed of 2000 gives -4000, and -2000
// gives 4000.
const int WORM_EJECT_RESISTENCE_RATE = -2;

namespace {

const int ANIM_KNOCKED = 10;
const int ANIM_SHOCKED = 11;
const int ANIM_PECKED = 72;
const int ANIM_BITTEN = 73;
const int ANIM_CAT_CAUGHT = 78;
const int ANIM_BARE_KNOCKED = 81;
const int ANIM_KEEP = -1;

const int KIND_PUSH_BACK = 46;
const int KIND_PUSH_ALONG = 47;
const float PUSH_BACK_SPEED = 400.0f;
const float LIFT = 10.0f;

const char* const SCREAM_SOUND = "SFX/SCREAM4X";

// Where the knocked-back hero may still jump out of the hit.
const char* const JUMP_OUT_LEVEL = "organ";
const float JUMP_OUT_ABOVE_Y = 1160.0f;

// Integer part of v + 0.5.
int Rounded(float v) { return static_cast<int>(v + 0.5f); }

void Stop(CWorm* hero) { hero->SetV(0.0f, hero->GetV().Y); }

void Lift(CWorm* hero) { hero->SetPosition(hero->m_pos.X, hero->m_pos.Y - LIFT, 0.0f); }

void PushBack(CWorm* hero, CActor* attacker)
{
    const float vx = hero->m_pos.X >= attacker->m_pos.X ? PUSH_BACK_SPEED : -PUSH_BACK_SPEED;
    hero->SetV(vx, hero->GetV().Y);
}

// Carried along at the attacker's own pace, away from it.
void PushAlong(CWorm* hero, CActor* attacker)
{
    Lift(hero);
    const float speed = std::fabs(attacker->GetV().X);
    // Only the size of the attacker's speed counts: a hero left of an attacker moving right at 150
    // is sent left at -150. At equal X the hero goes right.
    hero->SetV(hero->m_pos.X < attacker->m_pos.X ? -speed : speed, hero->GetV().Y);
}

// Swaps the whole hero for two halves. A hero already cut or already hidden is left alone, so a
// repeated hit neither replays the scream nor moves the halves.
void Cut(CWorm* hero)
{
    if (hero->m_bCut || !hero->m_visible)
        return;
    hero->LoadQelBodyAnim();
    hero->m_bCut = true;
    hero->m_bCutGone = false;
    hero->m_visible = false;
    // The halves start four fifths of the collision box's height above the hero's position: 80
    // units up for a box 100 high.
    const float y = hero->m_pos.Y - static_cast<float>(hero->GetActorColBox().getHeight()) * 4.0f / 5.0f;
    for (AnimObject2D* half : {hero->m_cutUpper, hero->m_cutLower}) {
        if (!half)
            continue;
        half->m_pos = vuz::core::vector3df(hero->m_pos.X, y, hero->m_pos.Z);
        half->m_visible = true;
    }
    hero->playSound(SCREAM_SOUND, true, false, true, 0);
}

} // namespace

bool CWormStateHurt::Init()
{
    m_stateId = 13;
    m_checkFuncs = {CWormStaticFunc::IsDead,         IsCrowOrBoxHurt,  CWormStaticFunc::IsFallWhenHand,
                    CheckChange2StillHang,           CheckChange2Fall, CheckChange2Jump,
                    CheckChange2Wait};
    return true;
}

bool CWormStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateHurt::TellThrower(CWorm* hero, CActor* attacker)
{
    const CAttachActor* missile = dynamic_cast<CAttachActor*>(attacker);
    if (!missile || attacker->GetType() != TQ_MESSAGE_TAG_ATTACH_ACTOR || !missile->m_owner)
        return;
    CActor* owner = missile->m_owner;
    if (owner->GetType() != TQ_MESSAGE_TAG_SNOWMAN && owner->GetType() != TQ_MESSAGE_TAG_OFFICE_WORK)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = hero->GetType();
    pack.sub = -1;
    pack.param1 = 0;
    pack.param2 = 0;
    pack.sender = static_cast<CActor*>(hero);
    owner->ReceiveMsg(pack);
}

// The order of the tests matters: general kinds are settled without looking at the attacker, a
// missing attacker comes next, and the two push kinds override the attacker's type before the
// switch. The branches that set m_bInvincibleAfterHurt only ask for invincibility; Exit is where
// it is given.
int CWormStateHurt::React(CWorm* hero, CActor* attacker, int damage, int kind, const char*& sound)
{
    const int knock = hero->m_bBare ? ANIM_BARE_KNOCKED : ANIM_KNOCKED;
    sound = RANDOM_HURT_SOUND;
    if (kind <= ACTOR_ATTACK_GENERAL) {
        Stop(hero);
        hero->m_bInvincibleAfterHurt = true;
        return knock;
    }
    const TQ_MESSAGE_TAG tag = attacker ? attacker->GetType() : TQ_MESSAGE_TAG_NO_ATTACKER;
    if (tag == TQ_MESSAGE_TAG_NO_ATTACKER) {
        // The ground hurts through invincibility, so the blinking starts now
        // and the hero stays hurtable meanwhile.
        hero->m_bCanStand = false;
        hero->SetOnSlideGroundFlag(false);
        hero->m_bHurtable = true;
        if (damage > 0)
            hero->SetInvincible(static_cast<float>(WORM_INVINCIBLE_TIME));
        return knock;
    }
    // Past the test above attacker is not null, so this branch and those below can use it without
    // checking.
    if (kind == KIND_PUSH_BACK) {
        PushBack(hero, attacker);
        return ANIM_KNOCKED;
    }
    if (kind == KIND_PUSH_ALONG) {
        PushAlong(hero, attacker);
        return ANIM_KNOCKED;
    }
    switch (tag) {
    case TQ_MESSAGE_TAG_RAVEN:
        Stop(hero);
        if (kind != ACTOR_ATTACK_CROWPECK)
            return ANIM_KEEP;
        // Marks the slow damage: Enter then fills hurtPoint instead of calling SetHurt, and
        // CheckChange2Wait goes by time instead of by the animation.
        hero->m_hurtFlag = true;
        return ANIM_PECKED;
    case TQ_MESSAGE_TAG_DOG:
        Stop(hero);
        return kind == ACTOR_ATTACK_DOGBITE ? ANIM_BITTEN : ANIM_KEEP;
    case TQ_MESSAGE_TAG_OFFICE_WORK:
    case TQ_MESSAGE_TAG_GATE:
        Stop(hero);
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_KNOCKED;
    case TQ_MESSAGE_TAG_GARBAGE_TRUCK: {
        Lift(hero);
        const float vx = static_cast<float>((attacker->IsFace2Right() ? -1 : 1) * WORM_EJECT_SPEED_X);
        hero->SetV(vx, static_cast<float>(WORM_EJECT_SPEED_Y));
        // A truck facing right throws the hero at -2000 with an acceleration of 4000, so the two
        // have opposite signs from the start, as the braking in Update expects.
        hero->SetA(static_cast<float>(WORM_EJECT_RESISTENCE_RATE) * vx, hero->GetA().Y);
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_KNOCKED;
    }
    case TQ_MESSAGE_TAG_SKARNIX:
        hero->SetV(0.0f, 0.0f);
        if (ICatBoss* cat = dynamic_cast<ICatBoss*>(attacker))
            cat->SetCatchFlag(true);
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound(SCREAM_SOUND, 0, true);
        sound = nullptr;
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_CAT_CAUGHT;
    case TQ_MESSAGE_TAG_CENTIPEDE:
        Cut(hero);
        sound = nullptr;
        return ANIM_KEEP;
    case TQ_MESSAGE_TAG_LONG_TONGUE: {
        Lift(hero);
        const float d = attacker->m_pos.X <= hero->m_pos.X ? 1.0f : -1.0f;
        const float vx = d * static_cast<float>(LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X);
        hero->SetV(vx, -static_cast<float>(LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y));
        hero->SetA(vx * LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE, hero->GetA().Y);
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_KNOCKED;
    }
    case TQ_MESSAGE_TAG_ELECTRIC:
        if (hero->m_bHanging)
            hero->StopHand();
        hero->m_bInvincibleAfterHurt = true;
        return hero->m_bBare ? ANIM_BARE_KNOCKED : ANIM_SHOCKED;
    case TQ_MESSAGE_TAG_PLANT: {
        // A plant of no known kind snaps without a push.
        const IPlantAttacker* plant = dynamic_cast<IPlantAttacker*>(attacker);
        hero->SetV(plant ? plant->GetAttackSpeed() : 0.0f, hero->GetV().Y);
        return ANIM_KNOCKED;
    }
    case TQ_MESSAGE_TAG_ORGAN_BOSS:
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_KNOCKED;
    case TQ_MESSAGE_TAG_FLY_CHICKEN:
        PushBack(hero, attacker);
        hero->m_bInvincibleAfterHurt = true;
        return ANIM_KNOCKED;
    case TQ_MESSAGE_TAG_PUSH_BACK:
        PushBack(hero, attacker);
        return ANIM_KNOCKED;
    case TQ_MESSAGE_TAG_PUSH_ALONG:
        PushAlong(hero, attacker);
        return ANIM_KNOCKED;
    default:
        hero->m_bInvincibleAfterHurt = true;
        return knock;
    }
}

void CWormStateHurt::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const AttackerInfo info = hero->GetAttackerInfo(0);
    // Both flags are reset before React, which may turn either back on: a hit without an attacker
    // leaves the hero hurtable, and several branches ask for invincibility.
    hero->m_bHurtable = false;
    hero->m_bInvincibleAfterHurt = false;
    if (info.attacker)
        TellThrower(hero, info.attacker);
    const char* sound = nullptr;
    const int anim = React(hero, info.attacker, info.damage, info.kind, sound);
    if (hero->m_hurtFlag) {
        hurtPoint = info.damage;
    } else {
        // Damage already pending is not added to by this hit, and the hurt sound, which goes
        // through the same call, is left out too.
        if (hero->m_pendingDamage == 0)
            hero->SetHurt(info.damage, sound);
        // No peck is dealt out in this hit, whatever damage was pending.
        hurtPoint = 0;
    }
    // The peck loops because its end is set by TotalTime; other reactions play once and the checks
    // wait for HasEnded.
    hero->SetAnimation(anim, hero->m_hurtFlag ? LOOP_FOREVER : 1, true);
}

void CWormStateHurt::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_bHanging) {
        CActor* pulley = hero->m_boundActor;
        if (pulley && pulley->GetType() == TQ_MESSAGE_TAG_WHEEL)
            hero->HandInPosition(pulley->m_pos.X, pulley->m_pos.Y);
    } else {
        // The knock-back brakes until it would turn round.
        vuz::core::vector2df& v = hero->GetV();
        vuz::core::vector2df& a = hero->GetA();
        // Equal signs mean the speed has crossed zero under the braking: a speed of 400 gets an
        // acceleration of -800, and if the speed then comes out at -10 the product is 8000, so
        // both are cleared instead of letting the hero slide back.
        if (v.X * a.X > 0.0f) {
            v.X = 0.0f;
            a.X = 0.0f;
        } else {
            a.X = static_cast<float>(WORM_EJECT_RESISTENCE_RATE) * v.X;
        }
    }
    if (hurtPoint != 0) {
        // Each frame adds the step of the running total, so no point is lost.
        const float dt = static_cast<float>(FrameIntervalTime());
        const float points = static_cast<float>(hurtPoint);
        // With 10 points, 1320 ms run and a frame of 33 ms, the total goes from 4.40 to 4.51,
        // which round to 4 and 5, so this frame adds 1. Rounding the frame's own share of 0.11
        // would add nothing.
        hero->m_pendingDamage += Rounded((dt + static_cast<float>(TotalTime)) * points / RAVEN_PECK_TIME)
                                 - Rounded(points * static_cast<float>(TotalTime) / RAVEN_PECK_TIME);
        TotalTime += static_cast<int>(dt);
    }
    CActorState::Update(machine);
}

void CWormStateHurt::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = true;
    if (hero->m_bInvincibleAfterHurt && !(hero->m_invincibleTime > 0.0f))
        hero->SetInvincible(static_cast<float>(WORM_INVINCIBLE_TIME));
    hero->SetA(0.0f, hero->GetA().Y);
    // Only the hang state takes over the hero's grip; with another next state, a fresh hit in this
    // one included, he lets go.
    if (hero->m_bHanging && machine->m_nextState != CWormStateHang::GetSingletonPtr())
        hero->StopHand();
    hero->m_hurtFlag = false;
    // A peck cut short is over: what it still owed is not dealt in a later hit.
    if (machine->m_nextState != this) {
        hurtPoint = 0;
        TotalTime = 0;
    }
}

// Returning the current state re-enters it for the new hit; Exit recognises that case and leaves
// hurtPoint and TotalTime as they are.
CState* CWormStateHurt::IsCrowOrBoxHurt(CStateMachine* machine)
{
    const int kind = CWorm::CastPointer(machine)->GetAttackerInfo(0).kind;
    if (kind == ACTOR_ATTACK_CROWPECK || kind == ACTOR_ATTACK_GROUND_HURTBOX)
        return GetSingletonPtr();
    return nullptr;
}

CState* CWormStateHurt::CheckChange2StillHang(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_bHanging && hero->HasEnded() && !hero->IsDead())
        return CWormStateHang::GetSingletonPtr();
    return nullptr;
}

CState* CWormStateHurt::CheckChange2Fall(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_curAnim == ANIM_KNOCKED && hero->HasEnded())
        return CWormStaticFunc::IsFall(machine);
    return nullptr;
}

CState* CWormStateHurt::CheckChange2Jump(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_curAnim != ANIM_KNOCKED || !CWormBase::WasKeyPressed(GAME_KEY_JUMP))
        return nullptr;
    IActorLevel* level = IActorLevel::Current();
    // Y grows downwards, so a smaller Y is higher up: at 1100 the jump is allowed, at 1160 it is
    // not.
    if (!level || level->GetLevelName() != JUMP_OUT_LEVEL || !(hero->m_pos.Y < JUMP_OUT_ABOVE_Y))
        return nullptr;
    return CWormStateJump::GetSingletonPtr();
}

CState* CWormStateHurt::CheckChange2Wait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_hurtFlag) {
        if (static_cast<float>(TotalTime) >= RAVEN_PECK_TIME) {
            TotalTime = 0;
            return CWormStateWait::GetSingletonPtr();
        }
        return nullptr;
    }
    if ((hero->m_visible && hero->HasEnded()) || hero->GetAttackerInfo(0).kind == ACTOR_ATTACK_CROWPECK)
        return CWormStateWait::GetSingletonPtr();
    // The test above asks for a visible hero, so a cut one is not sent to wait when its animation
    // ends; it goes to the dead state once m_bCutGone, cleared in Cut, has been set.
    if (!hero->m_visible && hero->m_bCutGone)
        return CWormStateDead::GetSingletonPtr();
    return nullptr;
}
